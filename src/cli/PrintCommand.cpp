// karuten-cli print: one class report of a grade written as a PDF file, with the
// statistics run as the report dialog runs them.
#include "calc/Statistics.h"
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "reports/ClassLists.h"
#include "reports/ReportSettings.h"

#include <QDate>

#include <algorithm>
#include <memory>

namespace {

// "1,3" into ascending class numbers of the grade.
bool parseClasses(const QString &text, int classCount, std::vector<int> &classes, QString &error)
{
    for (const QString &part : text.split(QLatin1Char(','))) {
        bool isNumber = false;
        const int c = part.trimmed().toInt(&isNumber);
        if (!isNumber || c < 1 || c > classCount) {
            error = QStringLiteral("--classes: \"%1\" is not a class of this grade (1 to %2)")
                        .arg(part)
                        .arg(classCount);
            return false;
        }
        classes.push_back(c);
    }
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    return true;
}

// The classes chosen in print.dat, or every class when none is chosen there.
std::vector<int> savedClasses(const Session &session, ScriptedPrompter &prompter)
{
    ReportSettings settings;
    LoadReportSettings(session, prompter, QDate::currentDate(), settings);
    std::vector<int> classes = ChosenClasses(session, settings.classChosen);
    if (classes.empty()) {
        ClassChoice all;
        all.fill(true);
        classes = ChosenClasses(session, all);
    }
    return classes;
}

} // namespace

int runPrint(const QStringList &args)
{
    Options options(args, {QStringLiteral("reverse")});
    const QString report = options.required(QStringLiteral("report"));
    const QString pdfPath = options.required(QStringLiteral("pdf"));
    if (options.ok() && report == QLatin1String("roster"))
        return runRosterPrint(options, pdfPath);
    if (options.ok() && IsScorePrintReport(report))
        return runScorePrint(options, report, pdfPath);
    const auto test = options.integer(QStringLiteral("test"), 1, sheet::Tests);
    if (!options.ok())
        return options.fail();
    const bool deviationList = report == QLatin1String("deviation-list");
    if (!deviationList && report != QLatin1String("grade-list"))
        return Options::fail(
            QStringLiteral("--report must be grade-list, deviation-list, roster, student-sheets, "
                           "raw-score-slips or confirmation"));

    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenGradeForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    session.TestNo = *test;

    std::vector<int> classes;
    const int classCount = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    if (options.has(QStringLiteral("classes"))) {
        if (!parseClasses(options.value(QStringLiteral("classes")), classCount, classes, error))
            return Options::fail(error);
    } else {
        classes = savedClasses(session, prompter);
    }

    if (classes.empty())
        return Options::fail(QStringLiteral("the grade has no class to print"));

    auto stats = std::make_unique<GradeStatistics>();
    if (!RunStatistics(session, *stats, prompter, deviationList))
        return Options::fail(LastMessage(prompter, QStringLiteral("the statistics stopped")));

    // The class reports print on A4, portrait, as the report dialog sets the paper.
    printing::PdfTarget target(pdfPath);
    target.setPageSetup(printing::PageSetup{QPageSize::A4, QPageLayout::Portrait});
    const bool printed = deviationList ? PrintDeviationList(session, prompter, target, classes)
                                       : PrintGradeList(session, prompter, target, classes);
    if (!printed)
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}
