// The report dialog's rules without a window: the chosen-classes text, the level
// table's typing and checks, the print plan, and whole runs on a recording target.
#include "reports/ReportRun.h"
#include "data/Session.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PdfTarget.h"
#include "printing/RecordingTarget.h"
#include "support/Printers.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

using printing::RecordedCall;
using printing::RecordingTarget;
using Kind = PrintStep::Kind;

// Class numbers from one to nine are written as full-width digits joined by full-width commas.
// Once the list holds ten classes, one of them 12, the whole text switches to ASCII digits and
// commas. Every form ends with a space and 組.
TEST(ChosenClassesText, FullWidthUpToNineClassesHalfWidthAbove)
{
    EXPECT_EQ(ChosenClassesText({1, 3}), QStringLiteral("１，３ 組"));
    EXPECT_EQ(ChosenClassesText({1, 2, 3, 4, 5, 6, 7, 8, 9}),
              QStringLiteral("１，２，３，４，５，６，７，８，９ 組"));
    EXPECT_EQ(ChosenClassesText({1, 2, 3, 4, 5, 6, 7, 8, 9, 12}),
              QStringLiteral("1,2,3,4,5,6,7,8,9,12 組"));
    // An empty choice still gives the space and 組, with no digits before them.
    EXPECT_EQ(ChosenClassesText({}), QStringLiteral(" 組"));
}

TEST(LevelTable, TypingKeepsDigitsUpToOneHundred)
{
    struct Case
    {
        const char *start;
        const char *keys;
        const char *result;
        bool stillTyping;
    };
    // Trace of "150": the first '1' replaces "40" and starts typing. '5' makes "15". '0' would
    // make 150, which is above 100, so the cell becomes "100" and typing ends. Trace of "1000":
    // "100" equals the limit, so typing continues until the fourth digit.
    const Case cases[] = {
        {"40", "150", "100", false}, // 150 is above 100
        {"40", "7", "7", true},      // the first digit replaces the cell
        {"40", "007", "7", true},    // leading zeros go
        {"40", "00", "0", true},      {"40", "10", "10", true},
        {"40", "x1", "1", true},      // only digits count
        {"40", "1000", "100", false}, // 1000 is above 100
    };
    for (const Case &c : cases) {
        // The false flag means the cell is not being typed into yet, so the first digit replaces
        // the stored text instead of being appended to it.
        LevelCellTyping cell{QString::fromUtf8(c.start), false};
        for (const char *k = c.keys; *k; ++k)
            cell.typeDigit(QLatin1Char(*k));
        EXPECT_EQ(cell.text, QString::fromUtf8(c.result)) << c.keys;
        EXPECT_EQ(cell.typing, c.stillTyping) << c.keys;
    }
    // While typing, erase drops the last character, so "45" becomes "4".
    LevelCellTyping cell{QStringLiteral("45"), true};
    cell.erase();
    EXPECT_EQ(cell.text, QStringLiteral("4"));
}

TEST(LevelTable, EvenSplitResizeAndOrder)
{
    // Bounds are whole percentages of equal bands, truncated, with the last forced to 100. For
    // three bands, 100×1/3 gives 33 and 100×2/3 gives 66.
    EXPECT_EQ(EvenLevelBounds(3), (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(EvenLevelBounds(1), (std::vector<int>{100}));
    // Growing keeps the old rows, fills new middle rows with 0 and puts 100 in the new last row.
    // Shrinking keeps the leading rows and sets the last one to 100.
    EXPECT_EQ(ResizedLevelBounds({10, 30, 100}, 5), (std::vector<int>{10, 30, 100, 0, 100}));
    EXPECT_EQ(ResizedLevelBounds({10, 30, 100}, 2), (std::vector<int>{10, 100}));
    // The result is the 1-based row of the first bound that is not above the one before it, or 0
    // for a strictly rising list. In {10, 20, 20, 100} the second 20 is row 3; {0, 0} gives row 2.
    EXPECT_EQ(FirstNonIncreasingRow({10, 20, 20, 100}), 3);
    EXPECT_EQ(FirstNonIncreasingRow({10, 20, 30, 100}), 0);
    EXPECT_EQ(FirstNonIncreasingRow({0, 0}), 2);
}

// Clearing every report first means only the listed ones are chosen. All other fields keep the
// ReportSettings defaults.
ReportSettings choosing(std::initializer_list<ReportKind> reports)
{
    ReportSettings settings;
    settings.reportChosen.fill(false);
    for (ReportKind r : reports)
        settings.reportChosen[static_cast<size_t>(r)] = true;
    return settings;
}

// Each plan step becomes a short token. "5/B5x2" means report number 5 with the paper set to B5
// and printer copies 2. Any paper-message step that is not the B5 message is shown as "A4?".
std::vector<QString> describe(const std::vector<PrintStep> &steps)
{
    std::vector<QString> out;
    for (const PrintStep &s : steps) {
        if (s.kind == Kind::PaperMessage) {
            out.push_back(s.message == B5PaperMessage() ? u"B5?"_qs : u"A4?"_qs);
            continue;
        }
        QString text = QString::number(static_cast<int>(s.report));
        if (s.paper)
            text += *s.paper == QPageSize::JisB5 ? u"/B5"_qs : u"/A4"_qs;
        if (s.printerCopies != 1)
            text += QStringLiteral("x%1").arg(s.printerCopies);
        out.push_back(text);
    }
    return out;
}

// From the expected tokens, report 5 (student sheets) and report 6 (level list) can be seen. In
// the full set the level list is placed after reports 0 to 2 and before 3 and 4. B5 sheets print
// once carrying the copy count, while A4 reports repeat once per copy.
TEST(PrintPlan, PaperMessagesAndOrder)
{
    struct Case
    {
        const char *what;
        ReportSettings settings;
        std::vector<QString> steps;
    };
    ReportSettings levelsOnly = choosing({ReportKind::LevelList});
    ReportSettings sheetsB5 = choosing({ReportKind::StudentSheets});
    ReportSettings sheetsB5AndList = choosing({ReportKind::StudentSheets, ReportKind::GradeList});
    sheetsB5AndList.copies = 2;
    ReportSettings sheetsA4 = choosing({ReportKind::StudentSheets});
    sheetsA4.sheetPaper = u"A4"_qs;
    ReportSettings all =
        choosing({ReportKind::Cover, ReportKind::GradeList, ReportKind::DeviationList,
                  ReportKind::RankTable, ReportKind::Distribution, ReportKind::LevelList});
    ReportSettings threeCopies = choosing({ReportKind::GradeList, ReportKind::DeviationList});
    threeCopies.copies = 3;
    const Case cases[] = {
        {"only the level list: no paper message, the paper left alone", levelsOnly, {u"6"_qs}},
        {"sheets on B5 alone: no A4 message", sheetsB5, {u"B5?"_qs, u"5/B5"_qs}},
        {"sheets on B5 first, printed once with the copies; A4 for the rest",
         sheetsB5AndList,
         {u"B5?"_qs, u"5/B5x2"_qs, u"A4?"_qs, u"1/A4"_qs, u"1/A4"_qs}},
        {"sheets on A4 come last", sheetsA4, {u"A4?"_qs, u"5/A4"_qs}},
        {"the set's order",
         all,
         {u"A4?"_qs, u"0/A4"_qs, u"1/A4"_qs, u"2/A4"_qs, u"6/A4"_qs, u"3/A4"_qs, u"4/A4"_qs}},
        {"three copies repeat the set",
         threeCopies,
         {u"A4?"_qs, u"1/A4"_qs, u"2/A4"_qs, u"1/A4"_qs, u"2/A4"_qs, u"1/A4"_qs, u"2/A4"_qs}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(describe(PlanPrintRun(c.settings)), c.steps) << c.what;
}

// The fixture starts from the sample grade with classes 1 to 3 chosen. Its level table is taken
// from the session, so a run grades students as the session already does.
struct PrintRun
{
    Session session = SampleGradeSession(SampleGradeShape{});
    ScriptedPrompter prompter;
    RecordingTarget target;
    ReportRunOptions options;

    PrintRun()
    {
        options.levels = LevelTableOf(session);
        options.settings.classChosen[1] = options.settings.classChosen[2] =
            options.settings.classChosen[3] = true;
    }
    QStringList titles() const
    {
        QStringList out;
        for (const RecordedCall &c : target.callsOfKind(RecordedCall::Kind::BeginDocument))
            out << c.text;
        return out;
    }
};

TEST(ReportRun, ThreeCopiesPrintEachReportAsItsOwnDocument)
{
    PrintRun run;
    // This assignment replaces the settings the constructor filled, including its class choice.
    // Classes 1 and 3 are then chosen explicitly.
    run.options.settings =
        choosing({ReportKind::Cover, ReportKind::GradeList, ReportKind::DeviationList});
    run.options.settings.classChosen[1] = run.options.settings.classChosen[3] = true;
    run.options.settings.copies = 3;
    std::vector<RunProgress> progress;
    // Every progress report is collected. The last one must show all nine documents done and 3 ×
    // (1 + 2 + 2) = 15 pages.
    run.options.progress = [&](const RunProgress &p) { progress.push_back(p); };
    ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options))
        << run.prompter.transcript().toStdString();

    const QStringList set = {u"配布用表紙"_qs, u"成績一覧表"_qs, u"偏差値一覧表"_qs};
    EXPECT_EQ(run.titles(), set + set + set);
    EXPECT_EQ(run.target.documentCount(), 9);
    EXPECT_EQ(run.prompter.messages, QStringList{A4PaperMessage()});
    EXPECT_EQ(run.prompter.statuses.first(), StatisticsStatus());
    EXPECT_EQ(run.target.pageSetup().paper, QPageSize::A4);
    // Copies on the target are back at 1 after the run, even though three copies were asked for.
    // The A4 reports were repeated as documents instead.
    EXPECT_EQ(run.target.pageSetup().copies, 1);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().documentsDone, 9);
    EXPECT_EQ(progress.back().documents, 9);
    EXPECT_EQ(progress.back().pagesDone, 3 * (1 + 2 + 2));
}

// Stand-ins for the reports this build cannot print yet, so the run's order, paper and
// copies show on the recording target.
struct FakeReports
{
    QStringList printed; // "<title> <paper> x<copies>"

    void wire(ReportRunOptions &options, ReportKind report, const QString &title)
    {
        // The printer reads the paper and copies from the target when it is called, so the
        // recorded text shows what the run had set up before each report. It then opens and closes
        // an empty document and returns endDocument's result.
        options.printers[static_cast<size_t>(report)] = [this, title](const ReportContext &c) {
            const printing::PageSetup setup = c.target.pageSetup();
            printed << QStringLiteral("%1 %2 x%3")
                           .arg(title, setup.paper == QPageSize::JisB5 ? u"B5"_qs : u"A4"_qs)
                           .arg(setup.copies);
            c.target.beginDocument(title);
            return c.target.endDocument();
        };
    }
};

TEST(ReportRun, PaperMessagesOrderAndCopiesOnTheTarget)
{
    struct Case
    {
        const char *what;
        std::initializer_list<ReportKind> reports;
        int copies;
        QStringList messages;
        QStringList titles;
    };
    const QString sheets = u"度数分布（個表）"_qs;
    const QString levels = u"階級値一覧表"_qs;
    const Case cases[] = {
        {"only the level list: no paper message, the paper left as it was",
         {ReportKind::LevelList},
         1,
         {},
         {u"階級値一覧表 B5 x1"_qs}},
        // The level list after B5 sheets is put back on A4, where it fits.
        {"B5 sheets first with the printer's copies, then A4 for each copy",
         {ReportKind::StudentSheets, ReportKind::LevelList},
         3,
         {B5PaperMessage(), A4PaperMessage()},
         {u"度数分布（個表） B5 x3"_qs, u"階級値一覧表 A4 x1"_qs, u"階級値一覧表 A4 x1"_qs,
          u"階級値一覧表 A4 x1"_qs}},
        {"B5 sheets alone: no A4 message",
         {ReportKind::StudentSheets},
         2,
         {B5PaperMessage()},
         {u"度数分布（個表） B5 x2"_qs}},
    };
    for (const Case &c : cases) {
        PrintRun run;
        // Starting on B5 makes the first case visible: the level list alone keeps B5, because the
        // run leaves the paper untouched when no paper message is due.
        run.target.setPageSetup(printing::PageSetup{QPageSize::JisB5});
        run.options.settings = choosing(c.reports);
        run.options.settings.classChosen[1] = true;
        run.options.settings.copies = c.copies;
        FakeReports fakes;
        fakes.wire(run.options, ReportKind::StudentSheets, sheets);
        fakes.wire(run.options, ReportKind::LevelList, levels);
        ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options)) << c.what;
        EXPECT_EQ(run.prompter.messages, c.messages) << c.what;
        EXPECT_EQ(fakes.printed, c.titles) << c.what;
        // Whatever copy count the B5 sheets used, the target ends with copies 1.
        EXPECT_EQ(run.target.pageSetup().copies, 1) << c.what;
    }
}

// The real reports; the student sheets on B5 come first with their own paper message.
TEST(ReportRun, EveryReportOfTheSetPrintsAndAnEmptyEntrySaysSo)
{
    // The same settings are built for both runs, so the second differs only in its missing
    // printer.
    const auto settings = [] {
        ReportSettings chosen = choosing({ReportKind::StudentSheets, ReportKind::LevelList,
                                          ReportKind::RankTable, ReportKind::Distribution});
        chosen.sheetPaper = QStringLiteral("B5");
        chosen.classChosen[1] = true;
        return chosen;
    };
    PrintRun run;
    run.options.settings = settings();
    ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options));
    EXPECT_EQ(run.titles(), (QStringList{u"度数分布（個表）"_qs, u"階級一覧表"_qs,
                                         u"順位表　印刷"_qs, u"度数分布表"_qs}));
    EXPECT_EQ(run.prompter.messages, (QStringList{B5PaperMessage(), A4PaperMessage()}));

    // A report left out of the build keeps its place in the set and is named.
    PrintRun without;
    without.options.settings = settings();
    // An empty printer entry for the rank table makes the run skip that document but still
    // succeed. It prints the other three and names the rank table in a final message after both
    // paper messages.
    without.options.printers[size_t(ReportKind::RankTable)] = {};
    ASSERT_TRUE(RunReports(without.session, without.prompter, without.target, without.options));
    EXPECT_EQ(without.target.documentCount(), 3);
    EXPECT_EQ(without.prompter.messages,
              (QStringList{B5PaperMessage(), A4PaperMessage(),
                           ReportsNotAvailableMessage({ReportKind::RankTable})}));
}

TEST(ReportRun, NoThreeSubjectScorePrintsNothing)
{
    PrintRun run;
    for (StudentRecord &s : run.session.Students)
        s.Score[1].fill(-9);
    run.options.settings = choosing({ReportKind::Cover, ReportKind::GradeList});
    // The run fails before any paper prompt. The single message is not the A4 message, and no
    // document is begun.
    EXPECT_FALSE(RunReports(run.session, run.prompter, run.target, run.options));
    EXPECT_EQ(run.target.documentCount(), 0);
    ASSERT_EQ(run.prompter.messages.size(), 1);
    EXPECT_NE(run.prompter.messages.first(), A4PaperMessage());
}

TEST(ReportRun, NoClassChosenForAClassListSaysSo)
{
    PrintRun run;
    // choosing() starts from default settings, which here choose no class. The only report chosen
    // needs a class, so the run fails with one message.
    run.options.settings = choosing({ReportKind::GradeList});
    EXPECT_FALSE(RunReports(run.session, run.prompter, run.target, run.options));
    EXPECT_EQ(run.target.documentCount(), 0);
    EXPECT_EQ(run.prompter.messages.size(), 1);
}

TEST(ReportRun, TheDialogsLevelTableHoldsForTheRunOnly)
{
    PrintRun run;
    run.session.LevelCount = 10;
    run.session.LevelBound = EvenLevelBounds(10);
    run.options.settings = choosing({ReportKind::Cover});
    // options.levels is applied while the run lasts. The session's own count and bounds must be
    // the same afterwards.
    run.options.levels.bounds = {100}; // every student is "A"
    ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options));
    int levelled = 0;
    // Slots are counted from 1. A level of 0 marks a slot that was given no level, so it is
    // skipped rather than checked.
    for (int slot = 1; slot <= run.session.slotCount(); ++slot) {
        const char level = run.session.Students[size_t(slot)].subjectLevel[1];
        if (level != 0) {
            EXPECT_EQ(level, 'A') << slot;
            ++levelled;
        }
    }
    EXPECT_GT(levelled, 10);
    EXPECT_EQ(run.session.LevelCount, 10);
    EXPECT_EQ(run.session.LevelBound, EvenLevelBounds(10));
}

TEST(ReportRun, ToScreenJoinsOneCopyWithoutPaperMessages)
{
    PrintRun run;
    run.options.settings = choosing({ReportKind::Cover, ReportKind::GradeList});
    // Only class 2 is chosen, so the joined document holds the cover and one grade-list page: 2
    // pages.
    run.options.settings.classChosen = {};
    run.options.settings.classChosen[2] = true;
    run.options.settings.copies = 5;
    run.options.toScreen = true;
    // The wrapper turns every report's document into part of one document on run.target. finish()
    // must be called after the run to close that document.
    printing::OneDocumentTarget joined(run.target, u"成績一覧表　印刷"_qs);
    ASSERT_TRUE(RunReports(run.session, run.prompter, joined, run.options));
    ASSERT_TRUE(joined.finish());
    EXPECT_EQ(run.target.documentCount(), 1);
    EXPECT_EQ(run.target.pageCount(), 2);
    EXPECT_EQ(joined.pageCount(), 2);
    EXPECT_TRUE(run.prompter.messages.isEmpty());
}

TEST(ReportRun, AJoinedSetKeepsEachDocumentOnItsOwnPaper)
{
    // A grade of 150 students; the B5 student sheet comes first, then every A4 report.
    PrintRun run;
    // The comment above this test gives 150 students for this shape. That count is what the
    // rank-table check at the end expects.
    run.session = SampleGradeSession(SampleGradeShape{2025, 1, 3, 50, 50});
    run.options.levels = LevelTableOf(run.session);
    run.options.settings.reportChosen.fill(true);
    run.options.settings.sheetPaper = u"B5"_qs;
    run.options.settings.rankBasis = 9;
    run.options.toScreen = true;
    printing::OneDocumentTarget joined(run.target, u"成績一覧表　印刷"_qs);
    ASSERT_TRUE(RunReports(run.session, run.prompter, joined, run.options));
    ASSERT_TRUE(joined.finish());
    ASSERT_GT(run.target.pageCount(), 2);

    // Only the first page, the B5 student sheet, is on B5. Every page after it must carry A4, even
    // inside the single joined document.
    EXPECT_EQ(run.target.pageSetupOf(1).paper, QPageSize::JisB5);
    for (int page = 2; page <= run.target.pageCount(); ++page)
        EXPECT_EQ(run.target.pageSetupOf(page).paper, QPageSize::A4) << page;
    const QList<RecordedCall> outside = run.target.callsOutsideTheirPage();
    // On failure, the message gives how many calls were found and the page and text of the first
    // one.
    EXPECT_TRUE(outside.isEmpty())
        << outside.size() << " calls, the first on page "
        << (outside.isEmpty() ? 0 : outside.first().page) << ": "
        << (outside.isEmpty() ? QString() : outside.first().text).toStdString();

    // The rank table's pages list every student of the grade, the footer of each page
    // included.
    int rankPages = 0;
    int listed = 0;
    for (int page = 1; page <= run.target.pageCount(); ++page) {
        const QList<RecordedCall> texts = run.target.texts(page);
        const bool rankTable = std::any_of(texts.begin(), texts.end(), [](const RecordedCall &c) {
            return c.text.contains(u"順位表　》"_qs);
        });
        if (!rankTable && (rankPages == 0 || listed >= 150))
            continue;
        ++rankPages;
        for (const RecordedCall &c : texts) {
            bool number = false;
            c.text.trimmed().toInt(&number);
            // 11 mm × 23.622 = 259.8 pixels, which rounds to 260. A text in that column that reads
            // as an integer counts as one listed student.
            listed += number && c.from.x() == 260; // the number column, 11 mm
        }
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                [](const RecordedCall &c) { return c.text.startsWith(u"－ "_qs); }))
            << "footer of rank-table page " << rankPages;
    }
    EXPECT_EQ(listed, 150);
}

// Each page of a recording as its paper and everything drawn on it, in order, across
// the documents of a run: pages of two runs compare equal when they print the same.
QStringList drawnPages(const RecordingTarget &target)
{
    // BeginDocument and NewPage each open a new entry labelled with the current paper. Every other
    // call except EndDocument is appended to the latest entry. This relies on a BeginDocument
    // preceding any drawing call.
    QStringList pages;
    for (const RecordedCall &c : target.calls()) {
        switch (c.kind) {
        case RecordedCall::Kind::BeginDocument:
        case RecordedCall::Kind::NewPage:
            pages << QStringLiteral("paper %1:").arg(int(c.setup.paper));
            break;
        case RecordedCall::Kind::EndDocument:
            break;
        default:
            pages.last() += QStringLiteral("\n%1 %2 (%3,%4)-(%5,%6) [%7 %8] %9/%10/%11")
                                .arg(int(c.kind))
                                .arg(c.text)
                                .arg(c.from.x())
                                .arg(c.from.y())
                                .arg(c.to.x())
                                .arg(c.to.y())
                                .arg(c.rect.x())
                                .arg(c.rect.width())
                                .arg(c.font.name)
                                .arg(c.font.pointSize)
                                .arg(c.font.bold);
        }
    }
    return pages;
}

// The B5 student sheet, the cover, a rank table of three pages (150 students) and the
// distribution tables from page 6.
struct RangedSet : PrintRun
{
    // Preview page 1 is the B5 sheet and page 2 the cover. Pages 3 to 5 are the rank table, and
    // the distribution starts on page 6.
    RangedSet()
    {
        session = SampleGradeSession(SampleGradeShape{2025, 1, 3, 50, 50});
        options.levels = LevelTableOf(session);
        options.settings = choosing({ReportKind::StudentSheets, ReportKind::Cover,
                                     ReportKind::RankTable, ReportKind::Distribution});
        options.settings.sheetPaper = u"B5"_qs;
    }
};

// The preview run produces the reference pages. Each case prints two copies limited to a page
// range and must draw exactly the listed preview pages, in order, with identical contents.
TEST(ReportRun, APageRangeCountsThePagesOfOneCopyAsThePreviewShowsThem)
{
    RangedSet preview;
    preview.options.toScreen = true;
    printing::OneDocumentTarget joined(preview.target, u"成績一覧表　印刷"_qs);
    ASSERT_TRUE(RunReports(preview.session, preview.prompter, joined, preview.options));
    ASSERT_TRUE(joined.finish());
    const QStringList shown = drawnPages(preview.target);
    ASSERT_GE(shown.size(), 1 + 1 + 3 + 2);

    struct Case
    {
        const char *what;
        printing::PageRange range;
        QList<int> pages; // of the preview, in the order they print
        QStringList messages;
        int sheetCopies; // the printer's copies of the B5 sheet; 0 when it does not print
    };
    // Range {1, 2} with two copies: the sheet on page 1 prints once with printer copies 2, then
    // page 2 prints once per copy, giving pages 1, 2, 2. Ranges that exclude page 1 bring no B5
    // message.
    const Case cases[] = {
        {"pages 2-3, two copies: pages 2 and 3 of each copy",
         {2, 3},
         {2, 3, 2, 3},
         {A4PaperMessage()},
         0},
        {"the rank table's last two pages, begun in the middle of its document",
         {4, 5},
         {4, 5, 4, 5},
         {A4PaperMessage()},
         0},
        {"the B5 sheet is printed once with the printer's copies, the rest per copy",
         {1, 2},
         {1, 2, 2},
         {B5PaperMessage(), A4PaperMessage()},
         2},
        {"only the B5 sheet: no A4 message", {1, 1}, {1}, {B5PaperMessage()}, 2},
    };
    for (const Case &c : cases) {
        RangedSet run;
        run.options.settings.copies = 2;
        run.options.pages = c.range;
        ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options)) << c.what;
        QStringList expected;
        for (int page : c.pages)
            expected << shown[page - 1];
        EXPECT_EQ(drawnPages(run.target), expected) << c.what;
        EXPECT_EQ(run.prompter.messages, c.messages) << c.what;
        const QList<RecordedCall> begun = run.target.callsOfKind(RecordedCall::Kind::BeginDocument);
        const bool sheetPrinted = !begun.isEmpty() && begun.first().text == u"度数分布（個表）"_qs;
        // The sheet's copy count is read from the setup recorded at its BeginDocument. When the
        // first document is not the sheet, 0 is compared instead.
        EXPECT_EQ(sheetPrinted ? begun.first().setup.copies : 0, c.sheetCopies) << c.what;
    }

    // From the distribution's second page to the end, past the last page.
    RangedSet tail;
    // A range end past the last page is cut at the end. With one copy, the output is preview page
    // 7 onward, which is shown.mid(6) because the list is 0-based.
    tail.options.pages = printing::PageRange{7, 99};
    ASSERT_TRUE(RunReports(tail.session, tail.prompter, tail.target, tail.options));
    EXPECT_EQ(drawnPages(tail.target), shown.mid(6));
}

TEST(ReportRun, StopAfterAPageDrawsNoFurtherPage)
{
    // The cover and the grade list of three classes: four pages a copy.
    for (int stopAfter : {1, 2, 3}) {
        PrintRun run;
        run.options.settings = choosing({ReportKind::Cover, ReportKind::GradeList});
        run.options.settings.classChosen[1] = run.options.settings.classChosen[2] =
            run.options.settings.classChosen[3] = true;
        run.options.settings.copies = 2;
        bool stop = false;
        // stop becomes true once pagesDone reaches stopAfter, and stopRequested reads it. The run
        // must end with exactly that many pages drawn and one stop message as its last message.
        run.options.progress = [&](const RunProgress &p) {
            stop = stop || p.pagesDone >= stopAfter;
        };
        run.options.stopRequested = [&] { return stop; };
        EXPECT_FALSE(RunReports(run.session, run.prompter, run.target, run.options)) << stopAfter;
        EXPECT_EQ(drawnPages(run.target).size(), stopAfter);
        EXPECT_EQ(run.prompter.messages.last(), RunStoppedMessage()) << stopAfter;
        EXPECT_EQ(run.prompter.messages.count(RunStoppedMessage()), 1) << stopAfter;
        // A stop also puts the target's copies back to 1.
        EXPECT_EQ(run.target.pageSetup().copies, 1);
    }
}

TEST(ReportRun, AStoppedRunLeavesNoPdfAndKeepsAnOldOne)
{
    TempDir dir;
    const QString path = dir.slashed() + u"set.pdf"_qs;
    for (bool oldFile : {false, true}) {
        if (oldFile)
            dir.write(u"set.pdf"_qs, "old");
        PrintRun run;
        run.options.settings = choosing({ReportKind::Cover, ReportKind::GradeList});
        run.options.settings.classChosen[1] = run.options.settings.classChosen[2] = true;
        run.options.toScreen = true;
        int asked = 0;
        // The third query answers true, so the stop comes partway through the set. The PDF file
        // must then be neither created nor replaced.
        run.options.stopRequested = [&] { return ++asked > 2; }; // two documents, one page
        printing::PdfTarget pdf(path);
        printing::OneDocumentTarget joined(pdf, u"成績一覧表　印刷"_qs);
        EXPECT_FALSE(RunReports(run.session, run.prompter, joined, run.options));
        EXPECT_EQ(run.prompter.messages, QStringList{RunStoppedMessage()});
        EXPECT_EQ(QFile::exists(path), oldFile);
        if (oldFile) {
            // An existing file keeps its old bytes, so a stopped run leaves the previous PDF as it
            // was.
            EXPECT_EQ(dir.read(u"set.pdf"_qs), QByteArray("old"));
        }
    }
}

TEST(ReportRun, TheCopyCountIsPutBackWhenADocumentFails)
{
    PrintRun run;
    run.options.settings = choosing({ReportKind::StudentSheets, ReportKind::Cover});
    run.options.settings.copies = 4;
    int copiesAsked = 0;
    // The sheet printer records the copies the target holds when it is called, then reports
    // failure.
    run.options.printers[size_t(ReportKind::StudentSheets)] = [&](const ReportContext &c) {
        copiesAsked = c.target.pageSetup().copies;
        return false; // the printer could not be opened
    };
    EXPECT_FALSE(RunReports(run.session, run.prompter, run.target, run.options));
    // The B5 sheets were handed the full copy count of 4. After the failure the run still restores
    // copies to 1 and returns false.
    EXPECT_EQ(copiesAsked, 4);
    EXPECT_EQ(run.target.pageSetup().copies, 1);
}

TEST(ReportRun, ClassReportsWithoutAClassAreNamedAndTheRestPrints)
{
    PrintRun run;
    run.options.settings = choosing({ReportKind::Cover, ReportKind::GradeList});
    run.options.settings.classChosen = {};
    // With no class chosen, the cover still prints and the run succeeds. The grade list is named
    // in the last message.
    ASSERT_TRUE(RunReports(run.session, run.prompter, run.target, run.options));
    EXPECT_EQ(run.titles(), QStringList{u"配布用表紙"_qs});
    EXPECT_EQ(run.prompter.messages.last(), ReportsWithoutClassMessage({ReportKind::GradeList}));

    PrintRun onlyClassReports;
    onlyClassReports.options.settings = choosing({ReportKind::GradeList});
    onlyClassReports.options.settings.classChosen = {};
    // When every chosen report needs a class, the run fails with only NoClassMessage and begins no
    // document.
    EXPECT_FALSE(RunReports(onlyClassReports.session, onlyClassReports.prompter,
                            onlyClassReports.target, onlyClassReports.options));
    EXPECT_EQ(onlyClassReports.prompter.messages, QStringList{NoClassMessage()});
    EXPECT_EQ(onlyClassReports.target.documentCount(), 0);
}

TEST(CoverPage, TextsAtTheirPlaces)
{
    RecordingTarget target; // 600 dpi: 23.622 pixels per mm
    ScriptedPrompter prompter;
    // The fields are the title, the school name, the wrapped text with "|" for line breaks, the
    // era, the year and the month. The checks below show them drawn as "第一中学校", "令和7年５月" and two
    // wrapped lines.
    CoverPage cover{u"第１学年　１学期 中間考査"_qs,
                    u"第一"_qs,
                    u"一行目|二行目"_qs,
                    u"令和"_qs,
                    7,
                    u"５月"_qs};
    ASSERT_TRUE(PrintCover(target, prompter, cover));
    EXPECT_EQ(target.callsOfKind(RecordedCall::Kind::BeginDocument).first().text, u"配布用表紙"_qs);
    const int width = target.pageSize().width();

    const auto title = target.findText(1, cover.title);
    ASSERT_TRUE(title);
    // 60 mm × 23.622 = 1417.3, which becomes 1417.
    EXPECT_EQ(title->from.y(), 1417); // 60 mm
    EXPECT_EQ(title->font.name, u"ＤＦ極太楷書体"_qs);
    EXPECT_TRUE(title->font.bold);
    // The drawn font is set on the target so that textExtent measures the title as it was printed.
    // This lets the centring (width − extent) / 2 be checked.
    target.setFont(title->font);
    EXPECT_EQ(title->from.x(), (width - target.textExtent(cover.title).width()) / 2);

    const auto school = target.findText(1, u"第一中学校"_qs);
    ASSERT_TRUE(school);
    EXPECT_EQ(school->from.y(), 6142); // 260 mm
    const auto date = target.findText(1, u"令和7年５月"_qs);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->from.y(), 354); // 15 mm
    target.setFont(date->font);
    // The date ends 10 mm from the right edge: 10 × 23.622 = 236.2, so its right end lies at width
    // − 236.
    EXPECT_EQ(date->from.x() + target.textExtent(date->text).width(), width - 236); // 10 mm

    const auto wrapped = target.callsOfKind(RecordedCall::Kind::WrappedText);
    ASSERT_EQ(wrapped.size(), 1);
    EXPECT_EQ(wrapped.first().text, u"一行目\n二行目"_qs);
    // 40 mm gives 944.9, which becomes 945; 210 mm gives 4960.6, which becomes 4961.
    EXPECT_EQ(wrapped.first().rect.topLeft(), QPoint(945, 4961)); // (40, 210) mm
    // The status line shows the printing message and is then cleared with an empty string.
    EXPECT_EQ(prompter.statuses, (QStringList{u"　配布用の表紙を印刷します。"_qs, QString()}));
}

TEST(ReportSettings, UnreadablePrintDatIsNotRewrittenWithoutItsOtherSections)
{
    TempDir dir;
    Session session;
    session.DataPath = dir.slashed();
    session.EditYear = 2025;
    session.EditGrade = 1;
    // A file one byte over ProfileFile::MaxFileSize cannot be read. Saving must therefore refuse
    // rather than write only the report section.
    const QByteArray oversized(ProfileFile::MaxFileSize + 1, 'x');
    // print.dat sits under DataPath, in folders for EditYear and EditGrade.
    dir.write(u"2025年/1年/print.dat"_qs, oversized);
    ScriptedPrompter prompter;
    EXPECT_FALSE(SaveReportSettings(session, prompter, ReportSettings{}));
    EXPECT_EQ(prompter.messages, QStringList{ReportSettingsNotSavedMessage()});
    // The refusal reports one message, and the oversized file is left byte for byte as it was.
    EXPECT_EQ(dir.read(u"2025年/1年/print.dat"_qs), oversized);
}

} // namespace
