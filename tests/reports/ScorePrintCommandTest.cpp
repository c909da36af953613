// karuten-cli print for the student sheet, the raw-score slips and the confirmation
// listing: a sample grade on disk to PDF files checked with the poppler tools.
#include "platform/ProfileFile.h"
#include "support/Printers.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The sample grade is written with this password and every command passes it, so the two must
// match.
const QString Password = QStringLiteral("sensei");

class ScorePrintCommandTest : public ::testing::Test
{
protected:
    // Runs before each test; if pdfinfo or pdftotext is missing, GTEST_SKIP here skips the test
    // body. Otherwise a fresh sample grade is written into this test's own folder.
    void SetUp() override
    {
        const QString missing = MissingProgram({"pdfinfo", "pdftotext"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
        ASSERT_TRUE(WriteSampleGrade(dir.path(), SampleGradeShape{}, Password));
    }

    // Builds a print command for the sample grade in year 2025, grade 1, adds --report and --pdf
    // out.pdf, and appends the caller's extra arguments last.
    CliRun print(const QString &report, const QStringList &more = {})
    {
        QStringList call = GradeCommand(QStringLiteral("print"), dir.path(), 2025, 1, 1, Password);
        call << QStringLiteral("--report") << report << QStringLiteral("--pdf") << pdf() << more;
        return RunCli(call);
    }
    QString pdf() const { return dir.path(QStringLiteral("out.pdf")); }
    // Text of page n only (-f and -l are both n); -layout keeps the column positions, and "-"
    // sends the text to standard output.
    QString page(int n) const
    {
        return ToolOutput(QStringLiteral("pdftotext"),
                          {QStringLiteral("-f"), QString::number(n), QStringLiteral("-l"),
                           QString::number(n), QStringLiteral("-layout"), pdf(),
                           QStringLiteral("-")});
    }
    // Reads the page count from pdfinfo's "Pages:" line; -1 if the line is missing, so a broken
    // PDF fails the comparison instead of reading as 0.
    int pages() const
    {
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(ToolOutput(QStringLiteral("pdfinfo"), {pdf()}));
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }
    // The rest of pdfinfo's "Page size:" line; callers check only how it starts.
    QString pageSize() const
    {
        return QRegularExpression(QStringLiteral("Page size:\\s+([^\\n]+)"))
            .match(ToolOutput(QStringLiteral("pdfinfo"), {pdf()}))
            .captured(1);
    }

    TempDir dir;
};

TEST_F(ScorePrintCommandTest, StudentSheetIsOneB5PageWhateverTheCopyCount)
{
    ProfileFile settings;
    // Five copies are written into print.dat, yet the test expects one page: the copy count does
    // not repeat the sheet in the PDF.
    settings.writeInt(QStringLiteral("印刷"), QStringLiteral("印刷部数"), 5);
    // print.dat must sit in the year and grade folders of the command's year 2025, grade 1.
    ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("2025年/1年"))));
    ASSERT_TRUE(settings.save(dir.path(QStringLiteral("2025年/1年/print.dat"))));
    const CliRun run = print(QStringLiteral("student-sheets"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pages(), 1);
    // 516 x 729 points is a 182 × 257 mm sheet at 72 points per inch (515.9 × 728.5, rounded).
    EXPECT_TRUE(pageSize().startsWith(QStringLiteral("516 x 729"))) << pageSize().toStdString();
    const QString text = page(1);
    // pdftotext gives the full-width blanks as plain ones.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("得\\s+点\\s+分\\s+布")).match(text).hasMatch())
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("１学期 中間考査")));
    EXPECT_TRUE(text.contains(QStringLiteral("保護者の感想")));
}

TEST_F(ScorePrintCommandTest, RawScoreSlipsOfARangeInTheOrderOfPrintDatOrOrder)
{
    // Prints students 201 to 203 (three slips, one per page) with the given --order arguments,
    // then matches the first and last page against the expected student.
    const auto firstAndLast = [this](const QStringList &order, const char *first,
                                     const char *last) {
        const CliRun run = print(QStringLiteral("raw-score-slips"),
                                 QStringList{QStringLiteral("--first"), QStringLiteral("201"),
                                             QStringLiteral("--last"), QStringLiteral("203")} +
                                     order);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(pages(), 3);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(first)).match(page(1)).hasMatch())
            << order.join(u' ').toStdString() << ": " << page(1).toStdString();
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(last)).match(page(3)).hasMatch());
    };
    // print.dat's 逆順印刷 defaults to "す　る": the last student first, as the dialog prints.
    firstAndLast({}, "\\b2\\s+3\\b", "\\b2\\s+1\\b");
    firstAndLast({QStringLiteral("--order"), QStringLiteral("forward")}, "\\b2\\s+1\\b",
                 "\\b2\\s+3\\b");
    firstAndLast({QStringLiteral("--order"), QStringLiteral("reverse")}, "\\b2\\s+3\\b",
                 "\\b2\\s+1\\b");
    const CliRun wrongOrder = print(QStringLiteral("raw-score-slips"),
                                    {QStringLiteral("--order"), QStringLiteral("backwards")});
    // An unknown --order value is rejected with exit code 1.
    EXPECT_EQ(wrongOrder.exitCode, 1);

    const CliRun bad =
        print(QStringLiteral("raw-score-slips"), {QStringLiteral("--first"), QStringLiteral("abc"),
                                                  QStringLiteral("--last"), QStringLiteral("203")});
    // A non-numeric --first is also rejected with exit code 1.
    EXPECT_EQ(bad.exitCode, 1);
}

TEST_F(ScorePrintCommandTest, ConfirmationOfOneClass)
{
    const CliRun run =
        print(QStringLiteral("confirmation"), {QStringLiteral("--classes"), QStringLiteral("2")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pages(), 1);
    const QString text = page(1);
    EXPECT_TRUE(text.contains(QStringLiteral("国語"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("201")));
    EXPECT_FALSE(text.contains(QStringLiteral("101")));
    // The sample grade holds absences, and the listing marks them with 欠.
    EXPECT_TRUE(text.contains(QStringLiteral("欠")));
}

} // namespace
