// The grade's workbook: its cells as built, and the .xlsx file read back with
// python3-openpyxl where the machine has it.
#include "reports/GradeWorkbook.h"
#include "calc/Statistics.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "reports/XlsxWriter.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The sample grade: three classes of eight, test 1 scored, the second student of each
// class absent in 英語.
class GradeWorkbookTest : public ::testing::Test
{
protected:
    // The fixture builds the session once per test from the default sample shape, so a test may
    // change it before calling built() or exporting.
    GradeWorkbookTest() : session(SampleGradeSession(SampleGradeShape{})) {}

    // Runs the statistics first because the workbook's ranks, counts and highest scores are read
    // from stats. It uses EXPECT_TRUE rather than ASSERT_TRUE because gtest's ASSERT macros only
    // work in functions that return void.
    std::vector<WorkbookSheet> built()
    {
        EXPECT_TRUE(RunStatistics(session, *stats, prompter, true));
        return BuildGradeWorkbook(session, *stats);
    }

    Session session;
    std::unique_ptr<GradeStatistics> stats = std::make_unique<GradeStatistics>();
    ScriptedPrompter prompter;
};

// A Python that has openpyxl: the one on PATH, or the system's own where PATH leads to
// another installation. Empty when there is none.
QString pythonWithOpenpyxl()
{
    // The candidates are tried in order: python3 from PATH first, then /usr/bin/python3. The first
    // one whose `import openpyxl` succeeds is returned.
    for (const QString &python : {QStringLiteral("python3"), QStringLiteral("/usr/bin/python3")}) {
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        // waitForFinished is false when the program could not start or ran past 30 seconds. A
        // crash or a nonzero exit code, such as from a failed import, also rejects the candidate.
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    // An empty result makes the read-back test skip instead of failing.
    return {};
}

int column(const WorkbookSheet &sheet, const QString &title)
{
    // indexOf gives -1 when no title matches. The qsizetype is narrowed to int here, and callers
    // turn it into size_t for indexing.
    return static_cast<int>(sheet.titles.indexOf(title));
}

TEST_F(GradeWorkbookTest, SheetsPerClassForTheGradeAndTheFigures)
{
    const auto sheets = built();
    QStringList names;
    for (const WorkbookSheet &sheet : sheets)
        names << sheet.name;
    // There is one sheet per class in class order, then the whole grade's sheet, then the figures'
    // sheet last.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("1組"), QStringLiteral("2組"), QStringLiteral("3組"),
                           QStringLiteral("学年"), QStringLiteral("集計")}));
    EXPECT_EQ(sheets[0].rows.size(), 8u);
    EXPECT_EQ(sheets[3].rows.size(), 24u);
    // Every title has a width, so the widths line up column by column.
    EXPECT_EQ(sheets[0].titles.size(), static_cast<qsizetype>(sheets[0].columnWidths.size()));
    EXPECT_EQ(sheets[4].titles.size(), static_cast<qsizetype>(sheets[4].columnWidths.size()));
    // The summary's 国語 row: students, average, highest, lowest as numbers.
    const auto &kokugo = sheets[4].rows[0];
    EXPECT_EQ(std::get<QString>(kokugo[0]), QStringLiteral("国語"));
    // The 国語 row counts all 24 students, because the only absence in the sample is in 英語.
    EXPECT_EQ(std::get<double>(kokugo[1]), 24.0);
    // The highest score is checked against the statistics for both sexes, which ties the sheet to
    // the figures.
    EXPECT_DOUBLE_EQ(std::get<double>(kokugo[3]), stats->maxScore[1][stats::BothSexes]);
}

TEST_F(GradeWorkbookTest, AbsenceIsTextAndScoresAreNumbers)
{
    const auto sheets = built();
    const WorkbookSheet &first = sheets[0];
    // Row 1 is the second student of class 1, who is absent in 英語.
    const auto &absentee = first.rows[1];
    EXPECT_EQ(std::get<double>(absentee[size_t(column(first, QStringLiteral("番号")))]), 2.0);
    EXPECT_EQ(std::get<QString>(absentee[size_t(column(first, QStringLiteral("氏名")))]),
              QStringLiteral("高橋美咲"));
    EXPECT_EQ(std::get<QString>(absentee[size_t(column(first, QStringLiteral("英語")))]),
              QStringLiteral("欠"));
    // The five-subject rank is also the text 欠, because one of the five scores is missing.
    EXPECT_EQ(std::get<QString>(absentee[size_t(column(first, QStringLiteral("五教科順位")))]),
              QStringLiteral("欠"));
    const int kokugo = column(first, QStringLiteral("国語"));
    // Here the record at index 2 supplies row 1, and below, index 1 supplies row 0.
    const StudentRecord &student = session.Students[2];
    EXPECT_EQ(std::get<double>(absentee[size_t(kokugo)]), student.Score[1][1]);
    const auto &other = first.rows[0];
    EXPECT_EQ(std::get<double>(other[size_t(column(first, QStringLiteral("三教科順位")))]),
              session.Students[1].totalRank[1]);
    // The grade sheet starts with the class.
    EXPECT_EQ(std::get<double>(sheets[3].rows[8][0]), 2.0);
}

TEST_F(GradeWorkbookTest, FileReadsBackWithItsCellsTypesWidthsAndFrozenTitles)
{
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no libxlsxwriter";
    const QString python = pythonWithOpenpyxl();
    if (python.isEmpty())
        GTEST_SKIP() << "python3-openpyxl is not installed: the workbook is not read back";
    TempDir dir;
    const QString path = dir.path(QStringLiteral("成績.xlsx"));
    ASSERT_TRUE(ExportGradeWorkbook(session, prompter, path))
        << prompter.transcript().toStdString();

    // openpyxl rows are 1-based: row 1 holds the titles, so row 3 is the second student. In the
    // summary sheet, row 2 is its first data row, 国語.
    const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {'sheets': wb.sheetnames}
ws = wb['1組']
out['titles'] = [c.value for c in ws[1]]
out['row3'] = [c.value for c in ws[3]]
out['types'] = [c.data_type for c in ws[3]][:14]
out['freeze'] = ws.freeze_panes
out['widthC'] = ws.column_dimensions['C'].width
out['summary'] = [c.value for c in wb['集計'][2]][:6]
print(json.dumps(out, ensure_ascii=False))
)");
    // With -c, the path that follows the script reaches it as sys.argv[1].
    const QString json = ToolOutput(python, {QStringLiteral("-c"), script, path});
    // Output that is not JSON parses to an empty object, which the next assertion reports together
    // with the raw output.
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    ASSERT_FALSE(book.isEmpty()) << json.toStdString();
    EXPECT_EQ(book[QStringLiteral("sheets")].toArray().size(), 5);
    const QJsonArray titles = book[QStringLiteral("titles")].toArray();
    EXPECT_EQ(titles[0].toString(), QStringLiteral("番号"));
    EXPECT_EQ(titles[4].toString(), QStringLiteral("国語"));
    const QJsonArray row = book[QStringLiteral("row3")].toArray();
    EXPECT_EQ(row[0].toInt(), 2);
    EXPECT_EQ(row[2].toString(), QStringLiteral("高橋美咲"));
    EXPECT_EQ(row[4].toInt(), session.Students[2].Score[1][1]);
    EXPECT_EQ(row[8].toString(), QStringLiteral("欠")); // 英語
    const QJsonArray types = book[QStringLiteral("types")].toArray();
    // In openpyxl's cell types, "n" is a number and "s" is a string. The absentee's 英語 cell must
    // come back as text.
    EXPECT_EQ(types[4].toString(), QStringLiteral("n"));
    EXPECT_EQ(types[8].toString(), QStringLiteral("s"));
    // E2 keeps the title row and columns A to D in view while scrolling.
    EXPECT_EQ(book[QStringLiteral("freeze")].toString(), QStringLiteral("E2"));
    EXPECT_GT(book[QStringLiteral("widthC")].toDouble(), 15);
    const QJsonArray summary = book[QStringLiteral("summary")].toArray();
    EXPECT_EQ(summary[0].toString(), QStringLiteral("国語"));
    EXPECT_EQ(summary[1].toInt(), 24);
}

TEST_F(GradeWorkbookTest, ProposedNameHoldsNoCharacterAFileNameCannot)
{
    // The slash and the colon cannot appear in a file name; the expected name has an underscore in
    // their place.
    session.TestName[1] = cp932::bytesOf("1/2 期末:前半");
    EXPECT_EQ(DefaultWorkbookName(session), QStringLiteral("2025年度_1年_1_2_期末_前半.xlsx"));
}

TEST_F(GradeWorkbookTest, AFolderThatCannotBeWrittenIsReported)
{
    if (!XlsxAvailable())
        GTEST_SKIP() << "this build has no libxlsxwriter";
    TempDir dir;
    // The folder "missing" is never created, so the export cannot write there.
    const QString path = dir.path(QStringLiteral("missing/成績.xlsx"));
    EXPECT_FALSE(ExportGradeWorkbook(session, prompter, path));
    ASSERT_FALSE(prompter.messages.isEmpty());
    // A failure must both return false and tell the user through the prompter.
    EXPECT_TRUE(prompter.messages.last().startsWith(
        QStringLiteral("エクセルファイルを書き込めませんでした。")));
}

} // namespace
