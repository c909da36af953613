// karuten-cli print for the prints that leave the school: the student sheet of the
// grade, the raw-score slips onto the pre-printed forms and the confirmation listing,
// each as a PDF file with its options read from print.dat as the dialogs save them.
#include "calc/Statistics.h"
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "reports/ReportSettings.h"
#include "reports/StudentSheet.h"

#include <QDate>

#include <memory>

namespace {

int printStudentSheets(Session &session, ScriptedPrompter &prompter, const QString &pdfPath)
{
    ReportSettings settings;
    LoadReportSettings(session, prompter, QDate::currentDate(), settings);
    auto stats = std::make_unique<GradeStatistics>();
    if (!RunStatistics(session, *stats, prompter, false))
        return Options::fail(LastMessage(prompter, QStringLiteral("the statistics stopped")));
    printing::PdfTarget target(pdfPath);
    // A PDF has no copy count: the sheet is written once, whatever print.dat asks.
    if (!PrintStudentSheets(target, prompter, SheetFiguresFromStatistics(*stats),
                            SheetTextsFromSettings(session, settings),
                            settings.sheetPaper == QLatin1String("A4"), 1))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}

} // namespace

bool IsScorePrintReport(const QString &report)
{
    return report == QLatin1String("student-sheets");
}

int runScorePrint(Options &options, const QString &report, const QString &pdfPath)
{
    const auto test = options.integer(QStringLiteral("test"), 1, sheet::Tests);
    if (!options.ok())
        return options.fail();
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenGradeForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    session.TestNo = *test;
    if (report == QLatin1String("student-sheets"))
        return printStudentSheets(session, prompter, pdfPath);
    return Options::fail(QStringLiteral("--report %1 is not a score print").arg(report));
}
