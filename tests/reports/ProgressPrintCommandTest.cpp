// karuten-cli print --report progress: the pages of the chosen classes or one student,
// read back with the poppler tools.
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The sample grade is written with this password, and every print call passes the same one back.
const QString Password = QStringLiteral("sensei");

class ProgressPrintCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Skips the test before any sample data is written when pdfinfo or pdftotext is missing,
        // since pages() and text() need both.
        const QString missing = MissingProgram({"pdfinfo", "pdftotext"});
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " (poppler-utils) is not installed";
        ASSERT_TRUE(WriteSampleGrade(dir.path(), SampleGradeShape{}, Password));
    }

    // Fixed arguments select grade 1 of 2025 and the progress report, written to `pdf`. `extra` is
    // appended last, so `--classes` or `--student` only narrow the default run.
    CliRun print(const QStringList &extra)
    {
        QStringList call = {QStringLiteral("print"),
                            QStringLiteral("--data"),
                            dir.path(),
                            QStringLiteral("--year"),
                            QStringLiteral("2025"),
                            QStringLiteral("--grade"),
                            QStringLiteral("1"),
                            QStringLiteral("--password"),
                            Password,
                            QStringLiteral("--report"),
                            QStringLiteral("progress"),
                            QStringLiteral("--pdf"),
                            pdf};
        return RunCli(call + extra);
    }

    int pages() const
    {
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(ToolOutput(QStringLiteral("pdfinfo"), {pdf}));
        // Returns -1 when pdfinfo prints no "Pages:" line, such as when no PDF was produced. That
        // way a missing file never passes as a page count.
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    QString text() const
    {
        // `-layout` keeps a line's cells on one line, which the caption regex below relies on, and
        // "-" sends the text to stdout.
        return ToolOutput(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }

    TempDir dir;
    // `dir` must be declared before `pdf`, because this initializer calls `dir.path`.
    QString pdf = dir.path(QStringLiteral("progress.pdf"));
};

TEST_F(ProgressPrintCommandTest, EveryStudentOfTheChosenClassesOnAPageOfTheirOwn)
{
    CliRun run = print({});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(pages(), 3 * 8);
    // The second run writes the same PDF path, so pages() reads only the two-class result.
    run = print({QStringLiteral("--classes"), QStringLiteral("2,3")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pages(), 2 * 8);
}

TEST_F(ProgressPrintCommandTest, OneStudentByCodeWithTheAbsenceMarked)
{
    // Student code 102 is read back as class 1, number 2 in the caption.
    const CliRun run = print({QStringLiteral("--student"), QStringLiteral("102")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(pages(), 1);
    const QString page = text();
    EXPECT_TRUE(page.contains(QStringLiteral("成績推移表"))) << page.toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("１組\\s+２番\\s+高橋美咲")).match(page).hasMatch())
        << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("***"))) << "英語 absent";
}

TEST_F(ProgressPrintCommandTest, AStudentWhoIsNotThereIsAnError)
{
    const CliRun run = print({QStringLiteral("--student"), QStringLiteral("109")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no student 109"))) << run.err.toStdString();
    // A failed lookup must leave no PDF behind.
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
