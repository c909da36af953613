// karuten-cli print: one report of a grade written as a PDF file, with the statistics
// run as the report dialog runs them; without --report, the reports chosen in the
// grade's print.dat, in the dialog's order, all in one file.
#include "calc/Statistics.h"
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PdfTarget.h"
#include "reports/ClassLists.h"
#include "reports/Distribution.h"
#include "reports/LevelList.h"
#include "reports/RankTable.h"
#include "reports/ReportRun.h"
#include "reports/ReportSettings.h"

#include <QDate>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

ReportSettings savedSettings(const Session &session, ScriptedPrompter &prompter)
{
    ReportSettings settings;
    // print.dat is read afresh on each call, with today's date passed to LoadReportSettings.
    LoadReportSettings(session, prompter, QDate::currentDate(), settings);
    return settings;
}

// The classes chosen in print.dat, or every class when none is chosen there.
std::vector<int> savedClasses(const Session &session, ScriptedPrompter &prompter)
{
    std::vector<int> classes = ChosenClasses(session, savedSettings(session, prompter).classChosen);
    // ChosenClasses gives nothing when print.dat chooses no class. An all-true choice is then
    // passed so that every class is used.
    if (classes.empty()) {
        ClassChoice all;
        all.fill(true);
        classes = ChosenClasses(session, all);
    }
    return classes;
}

CoverPage coverOf(const Session &session, const ReportSettings &settings)
{
    // Uses session.TestNo, so the caller must set it before asking for the cover.
    const QString testName = cp932::toDisplay(session.TestName.at(session.TestNo));
    return CoverPageOf(settings, DefaultCoverTitle(session.EditGrade, testName));
}

// The whole set of print.dat for the given classes, one copy, in one PDF file. What
// cannot be printed yet is named on standard error.
int printSet(Session &session, ScriptedPrompter &prompter, const std::vector<int> &classes,
             const QString &pdfPath)
{
    ReportRunOptions options;
    options.settings = savedSettings(session, prompter);
    // The class choice of print.dat is replaced, not merged. Only the classes given are set,
    // indexed by their class numbers.
    options.settings.classChosen = {};
    for (int c : classes)
        options.settings.classChosen[static_cast<size_t>(c)] = true;
    options.levels = LevelTableOf(session);
    options.cover = coverOf(session, options.settings);
    options.toScreen = true;
    // Messages the run shows after this point are echoed as notes, but only when the file is
    // written.
    const qsizetype shownBefore = prompter.messages.size();

    printing::PdfTarget pdf(pdfPath);
    pdf.setPageSetup(printing::PageSetup{QPageSize::A4, QPageLayout::Portrait});
    // Every report of the run goes through this target into a single document over the PDF.
    // Nothing reaches the file until finish().
    printing::OneDocumentTarget joined(pdf, QStringLiteral("成績一覧表"));
    if (!RunReports(session, prompter, joined, options))
        return Options::fail(LastMessage(prompter, QStringLiteral("the statistics stopped")));
    // No pages means print.dat chose nothing that could run for this test.
    if (joined.pageCount() == 0)
        return Options::fail(QStringLiteral("print.dat chooses no report that can be printed"));
    if (!joined.finish())
        return Options::fail(QStringLiteral("cannot write %1").arg(pdfPath));
    for (qsizetype i = shownBefore; i < prompter.messages.size(); ++i)
        QTextStream(stderr) << "karuten-cli: note: "
                            << QString(prompter.messages[i]).replace(QLatin1Char('\n'), u' ')
                            << '\n';
    return 0;
}

} // namespace

int runPrint(const QStringList &args)
{
    // --reverse is the only option that takes no value here. Every other option consumes the
    // argument after it.
    Options options(args, {QStringLiteral("reverse")});
    const QString report = options.value(QStringLiteral("report"));
    const QString pdfPath = options.required(QStringLiteral("pdf"));
    // The ok() guards send a missing --pdf on to integer() below. That call fails, and fail()
    // reports the first error.
    if (options.ok() && report == QLatin1String("roster"))
        return runRosterPrint(options, pdfPath);
    if (options.ok() && report == QLatin1String("progress"))
        return runProgressPrint(options, pdfPath);
    if (options.ok() && IsScorePrintReport(report))
        return runScorePrint(options, report, pdfPath);
    // --test is required only for the reports handled from here on.
    const auto test = options.integer(QStringLiteral("test"), 1, sheet::Tests);
    if (!options.ok())
        return options.fail();
    const bool deviationList = report == QLatin1String("deviation-list");
    const bool cover = report == QLatin1String("cover");
    // An empty --report counts as given, so it fails the list check below instead of printing the
    // whole set.
    const bool wholeSet = !options.has(QStringLiteral("report"));
    const QStringList reports = {QStringLiteral("grade-list"),   QStringLiteral("deviation-list"),
                                 QStringLiteral("level-list"),   QStringLiteral("rank-table"),
                                 QStringLiteral("distribution"), QStringLiteral("cover")};
    if (!wholeSet && !reports.contains(report))
        return Options::fail(
            QStringLiteral("--report must be one of ") + reports.join(QLatin1Char(' ')) +
            QStringLiteral(" roster student-sheets raw-score-slips confirmation progress"));
    std::optional<int> basis;
    if (options.has(QStringLiteral("basis"))) {
        basis = options.integer(QStringLiteral("basis"), 3, 9);
        // The range check comes first, so "--basis 4" passes 3..9 and is then refused here. A
        // non-number leaves basis empty and is reported by the ok() test.
        if (basis && *basis != 3 && *basis != 5 && *basis != 9)
            return Options::fail(QStringLiteral("--basis must be 3, 5 or 9"));
        if (!options.ok())
            return options.fail();
    }

    Session session;
    ScriptedPrompter prompter;
    QString error;
    // The test was read above, so the grade is opened directly and TestNo is set afterwards.
    if (!OpenGradeForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    session.TestNo = *test;

    std::vector<int> classes;
    // Capped at MaxClasses so that no parsed class number goes past the slots of classChosen.
    const int classCount = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    if (options.has(QStringLiteral("classes"))) {
        if (!ParseClassList(options.value(QStringLiteral("classes")), classCount, classes, error))
            return Options::fail(error);
    } else {
        classes = savedClasses(session, prompter);
    }

    if (classes.empty())
        return Options::fail(QStringLiteral("the grade has no class to print"));
    if (wholeSet)
        return printSet(session, prompter, classes, pdfPath);
    if (cover) {
        printing::PdfTarget target(pdfPath);
        target.setPageSetup(printing::PageSetup{QPageSize::A4, QPageLayout::Portrait});
        // The cover is printed from print.dat and the test name alone, with no statistics run.
        if (!PrintCover(target, prompter, coverOf(session, savedSettings(session, prompter))))
            return Options::fail(
                LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
        return 0;
    }

    auto stats = std::make_unique<GradeStatistics>();
    // Only the deviation list passes true to RunStatistics. Every other single report runs it with
    // false.
    if (!RunStatistics(session, *stats, prompter, deviationList))
        return Options::fail(LastMessage(prompter, QStringLiteral("the statistics stopped")));

    // The class reports print on A4, portrait, as the report dialog sets the paper.
    printing::PdfTarget target(pdfPath);
    target.setPageSetup(printing::PageSetup{QPageSize::A4, QPageLayout::Portrait});
    bool printed = false;
    if (report == QLatin1String("rank-table"))
        printed = PrintRankTable(session, prompter, target,
                                 basis ? *basis : savedSettings(session, prompter).rankBasis);
    else if (report == QLatin1String("distribution"))
        printed = PrintDistribution(session, *stats, prompter, target);
    else if (report == QLatin1String("level-list"))
        printed = PrintLevelList(session, prompter, target, classes);
    else if (deviationList)
        printed = PrintDeviationList(session, prompter, target, classes);
    else
        printed = PrintGradeList(session, prompter, target, classes);
    if (!printed)
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}
