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
#include "printing/PrintProgress.h"
#include "reports/ConfirmationPrint.h"
#include "reports/RawScoreSlips.h"
#include "reports/ReportSettings.h"
#include "reports/StudentSheet.h"
#include "scores/ConfirmationRows.h"
#include "scores/GridModel.h"

#include <QDate>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Runs the statistics on the opened test and writes the student sheets to the PDF; it returns 0,
// or the exit code of Options::fail with the prompter's last message.
int printStudentSheets(Session &session, ScriptedPrompter &prompter, const QString &pdfPath)
{
    ReportSettings settings;
    LoadReportSettings(session, prompter, QDate::currentDate(), settings);
    auto stats = std::make_unique<GradeStatistics>();
    // false is the same flag that stats sets from --deviation, so these statistics are computed
    // without deviation values.
    if (!RunStatistics(session, *stats, prompter, false))
        return Options::fail(LastMessage(prompter, QStringLiteral("the statistics stopped")));
    // The paper is A4 only when print.dat's sheetPaper is exactly "A4"; any other value takes the
    // other size.
    printing::PdfTarget target(pdfPath);
    // A PDF has no copy count: the sheet is written once, whatever print.dat asks.
    if (!PrintStudentSheets(target, prompter, SheetFiguresFromStatistics(session, *stats),
                            SheetTextsFromSettings(session, settings),
                            settings.sheetPaper == QLatin1String("A4"), 1))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}

// "1,3" into the ascending classes of the grade; every class without --classes.
bool confirmationClasses(Options &options, const Session &session, std::vector<int> &classes,
                         QString &error)
{
    // Capped at MaxClasses, so neither the default list nor the parsed one can go past what the
    // per-class settings hold. With ClassCount 4 and no --classes, the list is 1,2,3,4.
    const int classCount = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    if (!options.has(QStringLiteral("classes"))) {
        for (int c = 1; c <= classCount; ++c)
            classes.push_back(c);
        return true;
    }
    // ParseClassList checks each listed class against classCount and fills error when it refuses
    // one; the caller then fails with that text.
    return ParseClassList(options.value(QStringLiteral("classes")), classCount, classes, error);
}

int printConfirmation(Options &options, Session &session, ScriptedPrompter &prompter,
                      const QString &pdfPath)
{
    std::vector<int> classes;
    QString error;
    if (!confirmationClasses(options, session, classes, error))
        return Options::fail(error);
    // The rows come from the grade's score sheet; classes then limits which of them are printed.
    const GridModel grid = ConfirmationGridFromSheet(session, !session.ScoreAccess);
    printing::PdfTarget target(pdfPath);
    if (!PrintConfirmation(target, prompter, session, ConfirmationRowsOf(grid), classes))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}

// A class × 100 + number code of the grade, for --first and --last.
std::optional<int> studentCode(Options &options, const QString &name)
{
    // Class 2, number 15 is 215. The range runs from 101 (class 1, number 1) to number 99 of the
    // last class.
    return options.integer(name, 101, MaxClasses * 100 + 99);
}

int printRawScoreSlips(Options &options, Session &session, ScriptedPrompter &prompter,
                       const QString &pdfPath)
{
    RawScoreSlipSettings settings = LoadRawScoreSlipSettings(session, prompter);
    // The order of print.dat's 逆順印刷, as the dialog prints; --order overrides it and
    // --reverse is short for --order reverse.
    if (options.has(QStringLiteral("order"))) {
        const QString order = options.value(QStringLiteral("order"));
        if (order != QLatin1String("forward") && order != QLatin1String("reverse"))
            return Options::fail(QStringLiteral("--order must be forward or reverse"));
        // reverseIndex runs the other way from the words: 0 is reverse and 1 is forward.
        settings.reverseIndex = order == QLatin1String("reverse") ? 0 : 1;
    }
    // Checked after --order, so --reverse wins even over --order forward.
    if (options.has(QStringLiteral("reverse")))
        settings.reverseIndex = 0;
    // With neither --first nor --last, the default SlipRange is passed unchanged.
    SlipRange range;
    if (options.has(QStringLiteral("first")) || options.has(QStringLiteral("last"))) {
        const auto first = studentCode(options, QStringLiteral("first"));
        const auto last = studentCode(options, QStringLiteral("last"));
        // Both codes are read first and options.ok() is checked before *first and *last are used,
        // so a problem with either one stops here.
        if (!options.ok())
            return options.fail();
        range = SlipRange{false, *first, *last};
    }
    printing::PdfTarget target(pdfPath);
    printing::NoProgress progress;
    if (!PrintRawScoreSlips(session, prompter, target, settings, range, progress))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    // The print can return true yet have reported that no student falls in the range. When that is
    // the last message, it is turned into a nonzero exit, so a script does not take an empty PDF
    // for success.
    if (LastMessage(prompter, QString()) == NoStudentInRangeMessage())
        return Options::fail(NoStudentInRangeMessage());
    return 0;
}

} // namespace

// These are the same three names that runScorePrint dispatches on.
bool IsScorePrintReport(const QString &report)
{
    return report == QLatin1String("student-sheets") ||
           report == QLatin1String("raw-score-slips") || report == QLatin1String("confirmation");
}

// Opens the grade and test from the options first, so every score print works on the same session;
// an unknown report only fails after that opening has succeeded.
int runScorePrint(Options &options, const QString &report, const QString &pdfPath)
{
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenTestForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    if (report == QLatin1String("student-sheets"))
        return printStudentSheets(session, prompter, pdfPath);
    if (report == QLatin1String("confirmation"))
        return printConfirmation(options, session, prompter, pdfPath);
    if (report == QLatin1String("raw-score-slips"))
        return printRawScoreSlips(options, session, prompter, pdfPath);
    return Options::fail(QStringLiteral("--report %1 is not a score print").arg(report));
}
