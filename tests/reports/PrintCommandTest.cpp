// karuten-cli print: a sample grade on disk to a PDF whose pages, text and fonts are
// checked with the poppler tools.
#include "platform/Cp932.h"
#include "support/Printers.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The sample grade is written with this password, and every CLI call passes it. RefusalsLeaveNoPdf
// swaps it for a wrong one.
const QString Password = QStringLiteral("sensei");

int pageCount(const QString &pdf)
{
    // This reads the "Pages:" line of pdfinfo. When there is no match, for example because no file
    // was written, the result is -1, so a page-count check still fails instead of seeing zero.
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

class PrintCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // When any poppler tool is absent, GTEST_SKIP in SetUp skips the whole test body.
        const QString missing = MissingProgram({"pdfinfo", "pdftotext", "pdffonts"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
        // The sample grade is written under the temporary folder, which args() then passes to the
        // CLI.
        ASSERT_TRUE(WriteSampleGrade(dir.path(), SampleGradeShape{}, Password));
    }

    QStringList args(const QString &report, const QString &pdf) const
    {
        // The base call carries the folder, 2025, 1, 1 and the password, including a --test option
        // whose value RefusalsLeaveNoPdf changes.
        QStringList call = GradeCommand(QStringLiteral("print"), dir.path(), 2025, 1, 1, Password);
        // The report and output path come last. CoverAndTheWholeSetOfPrintDat removes --report
        // with its value to print the full set.
        call << QStringLiteral("--report") << report << QStringLiteral("--pdf") << pdf;
        return call;
    }

    TempDir dir;
};

TEST_F(PrintCommandTest, GradeListOfEveryClassWithJapaneseTextAndEmbeddedFonts)
{
    const QString pdf = dir.path(QStringLiteral("grade-list.pdf"));
    const CliRun run = RunCli(args(QStringLiteral("grade-list"), pdf));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Standard error must be empty even on success, so any stray warning fails the test.
    EXPECT_EQ(run.err, QString()) << "nothing on standard error, not even Qt's notices";
    // No print.dat: no class is chosen, so every class prints.
    EXPECT_EQ(pageCount(pdf), 3);

    // -layout keeps the title's parts on one line, which lets a single pattern match them; "-"
    // sends the text to standard output.
    const QString text = ToolOutput(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // pdftotext gives the full-width blanks of the title as plain ones.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("第１学年\\s+１学期 中間テスト\\s+１年\\s+２組"))
                    .match(text)
                    .hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("102 高橋美咲")));
    EXPECT_TRUE(text.contains(QStringLiteral("成績一覧表")));
    EXPECT_TRUE(text.contains(QStringLiteral("国語")));
    EXPECT_TRUE(text.contains(QStringLiteral("三教科")));
    EXPECT_TRUE(text.contains(QStringLiteral("***")));

    const QString fonts = ToolOutput(QStringLiteral("pdffonts"), {pdf});
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAGothic"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("IPAMincho"))) << fonts.toStdString();
    // Every font line says "yes" in the emb column.
    const QStringList lines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(lines.isEmpty());
    // The first "yes" in the pattern is the emb column; the two columns after it may say either
    // yes or no.
    for (const QString &line : lines)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))
                        .match(line)
                        .hasMatch())
            << line.toStdString();
}

TEST_F(PrintCommandTest, ClassesFromTheOptionOrFromPrintDat)
{
    const QString pdf = dir.path(QStringLiteral("list.pdf"));
    QStringList withClasses = args(QStringLiteral("deviation-list"), pdf);
    // Two listed classes give two pages, one per class.
    withClasses << QStringLiteral("--classes") << QStringLiteral("3,1");
    CliRun run = RunCli(withClasses);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pageCount(pdf), 2);
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QStringLiteral("偏差値一覧表")));

    // print.dat is CP932 with CRLF line ends. Its one ○ chooses a single class, so the grade list
    // without --classes prints one page.
    dir.write(QStringLiteral("2025年/1年/print.dat"),
              "[" + cp932::bytesOf("一覧表") + "]\r\n" + cp932::bytesOf("クラス別=×○×") + "\r\n");
    run = RunCli(args(QStringLiteral("grade-list"), pdf));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pageCount(pdf), 1);
}

TEST_F(PrintCommandTest, RankTableLevelListAndDistribution)
{
    struct Case
    {
        QString report;
        QStringList extra;
        int pages;
        QString text;
    };
    // Each case gives the report, any extra options, the expected page count and a title that must
    // appear in the PDF text.
    const Case cases[] = {
        // No print.dat: the rank basis is five subjects, every class is chosen.
        {QStringLiteral("rank-table"), {}, 1, QStringLiteral("五教科順位表")},
        {QStringLiteral("rank-table"),
         {QStringLiteral("--basis"), QStringLiteral("3")},
         1,
         QStringLiteral("三教科順位表")},
        {QStringLiteral("level-list"), {}, 3, QStringLiteral("相対階級値一覧表")},
        {QStringLiteral("level-list"),
         {QStringLiteral("--classes"), QStringLiteral("2")},
         1,
         QStringLiteral("相対階級値一覧表")},
        {QStringLiteral("distribution"), {}, 2, QStringLiteral("度数分布グラフ")},
    };
    for (const Case &c : cases) {
        const QString pdf = dir.path(c.report + QStringLiteral(".pdf"));
        // The extra options are appended after --report and --pdf.
        const CliRun run = RunCli(args(c.report, pdf) + c.extra);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString());
        EXPECT_EQ(pageCount(pdf), c.pages) << c.report.toStdString();
        const QString text = ToolOutput(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(c.text)) << c.report.toStdString();
    }
}

TEST_F(PrintCommandTest, RefusalsLeaveNoPdf)
{
    const QString pdf = dir.path(QStringLiteral("refused.pdf"));
    QStringList wrongPassword = args(QStringLiteral("grade-list"), pdf);
    // The wrong password replaces the correct one at its own position in the argument list.
    wrongPassword[wrongPassword.indexOf(Password)] = QStringLiteral("student");
    QStringList badClass = args(QStringLiteral("grade-list"), pdf);
    // The sample has three classes, so class 4 is refused.
    badClass << QStringLiteral("--classes") << QStringLiteral("4");
    QStringList badReport = args(QStringLiteral("class-photo"), pdf);
    QStringList badBasis = args(QStringLiteral("rank-table"), pdf);
    // Only three or five subjects make a basis, as the cases above use, so 4 is refused.
    badBasis << QStringLiteral("--basis") << QStringLiteral("4");
    QStringList noScores = args(QStringLiteral("grade-list"), pdf);
    // The sample scores only test 1, so asking for test 2 finds no scores.
    noScores[noScores.indexOf(QStringLiteral("--test")) + 1] = QStringLiteral("2");
    for (const QStringList &call : {wrongPassword, badClass, badReport, badBasis, noScores}) {
        const CliRun run = RunCli(call);
        EXPECT_EQ(run.exitCode, 1) << call.join(QLatin1Char(' ')).toStdString();
        // One line, the tool's own, as scripts expect.
        EXPECT_TRUE(run.err.startsWith(QLatin1String("karuten-cli: ")) &&
                    run.err.count(QLatin1Char('\n')) == 1)
            << run.err.toStdString();
        // Every refused call shares this path, and none of them may leave a file behind.
        EXPECT_FALSE(dir.exists(QStringLiteral("refused.pdf")));
    }
}

TEST_F(PrintCommandTest, CoverAndTheWholeSetOfPrintDat)
{
    const QString cover = dir.path(QStringLiteral("cover.pdf"));
    // [印刷] 設定 chooses the reports of the full set, [一覧表] クラス別 chooses classes 2 and 3, and [表紙]
    // 学校名 gives the school name shown on the cover.
    dir.write(QStringLiteral("2025年/1年/print.dat"),
              "[" + cp932::bytesOf("印刷") + "]\r\n" + cp932::bytesOf("設定=○○○××××") + "\r\n[" +
                  cp932::bytesOf("一覧表") + "]\r\n" + cp932::bytesOf("クラス別=×○○") + "\r\n[" +
                  cp932::bytesOf("表紙") + "]\r\n" + cp932::bytesOf("学校名=第一") + "\r\n");
    CliRun run = RunCli(args(QStringLiteral("cover"), cover));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pageCount(cover), 1);
    const QString text = ToolOutput(QStringLiteral("pdftotext"), {cover, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("第一中学校"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("考査"))) << text.toStdString();

    // Without --report: cover, grade list and deviation list of classes 2 and 3.
    const QString set = dir.path(QStringLiteral("set.pdf"));
    QStringList call = args(QString(), set);
    // remove(index, 2) drops --report together with its empty value.
    call.remove(call.indexOf(QStringLiteral("--report")), 2);
    run = RunCli(call);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    // One cover page, then the grade list and the deviation list with one page for each of the two
    // chosen classes.
    EXPECT_EQ(pageCount(set), 1 + 2 + 2);

    // The grade list of every class (none chosen) and the rank table after it.
    dir.write(QStringLiteral("2025年/1年/print.dat"),
              "[" + cp932::bytesOf("印刷") + "]\r\n" + cp932::bytesOf("設定=×○×○×××") + "\r\n");
    run = RunCli(call);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_GT(pageCount(set), 3);
    EXPECT_TRUE(ToolOutput(QStringLiteral("pdftotext"), {set, QStringLiteral("-")})
                    .contains(QStringLiteral("順位表")));
}

} // namespace
