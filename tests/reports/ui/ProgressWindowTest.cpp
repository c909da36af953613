// 成績推移 and エクセル出力 from the score entry form on the sample year: the window opens
// on the student under the cursor, and its PDF and the workbook reach their files.
#include "reports/ui/ProgressWindow.h"
#include "data/Passwords.h"
#include "data/SampleYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "reports/GradeWorkbook.h"
#include "scores/ScoreCells.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"
#include "support/ModalDriver.h"
#include "support/Processes.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ProgressWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // All three folders are the one temporary folder, so the PDF and the workbook that the
        // tests look for are written there.
        session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
        ASSERT_TRUE(WriteSampleYear(session, prompter, {2025, 105, 1}))
            << prompter.transcript().toStdString();
        ASSERT_EQ(ChangePassword(session, prompter, QStringLiteral("kyaku"),
                                 QStringLiteral("sensei"), QStringLiteral("sensei")),
                  PasswordEditResult::Done);
        // Setup's own prompts are dropped here, so a test that expects no messages, as the F6 test
        // does, sees only what its own steps caused.
        prompter.shown.clear();
        prompter.messages.clear();
    }

    // Returns the first action among the form's descendants whose text matches exactly, or nullptr
    // when none does, which the Excel test asserts against.
    QAction *action(QWidget &form, const QString &text)
    {
        for (QAction *a : form.findChildren<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    TempDir dir;
    Session session;
    ScriptedPrompter prompter;
};

TEST_F(ProgressWindowTest, F6OpensTheWindowOnTheStudentUnderTheCursor)
{
    ScoreEntryWindow form(session, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Puts the cursor in subject 1's column on row 30; the window is then expected to open on slot
    // 30.
    form.entry().grid().setCurrent(scorecells::columnOfSubject(1), 30);
    int shownSlot = 0;
    bool drawn = false;
    // The handler runs while the key click below is still in progress, once the progress window is
    // shown modally; accept() ends it so the key click returns and the checks can run.
    onModal<ProgressWindow>([&](ProgressWindow *window) {
        shownSlot = window->currentSlot();
        const auto *page = window->findChild<QLabel *>(QStringLiteral("page"));
        // Counts as drawn only if a label named page exists and holds a pixmap wider than 700
        // pixels.
        drawn = page && !page->pixmap().isNull() && page->pixmap().width() > 700;
        // With KARUTEN_SCREENSHOT_DIR set (under xvfb-run), a picture of the window.
        const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QTest::qWait(200);
            QDir().mkpath(folder);
            window->grab().save(QDir(folder).filePath(QStringLiteral("progress-window.png")));
        }
        window->accept();
    });
    QTest::keyClick(static_cast<QWidget *>(form.grid()), Qt::Key_F6);
    EXPECT_EQ(shownSlot, 30);
    EXPECT_TRUE(drawn);
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.transcript().toStdString();
}

TEST_F(ProgressWindowTest, PdfOfTheWholeClass)
{
    ASSERT_TRUE(OpenScoreFile(session, prompter, u"score"));
    // The second student of class 2.
    const int slot = session.ClassMax + 2;
    ProgressWindow window(session, prompter, slot);
    EXPECT_EQ(window.chosenSlots(), (std::vector<int>{slot}));
    // The checked property is set by name, so this works whatever button class wholeClass is;
    // after it, 35 slots are chosen.
    window.findChild<QWidget *>(QStringLiteral("wholeClass"))->setProperty("checked", true);
    EXPECT_EQ(window.chosenSlots().size(), 35u);
    const QString pdf = dir.path(QStringLiteral("推移"));
    // The queued path is the prompter's answer to the save dialog; saveAsPdf writes the file with
    // .pdf added, the name checked below.
    prompter.paths.enqueue(pdf);
    window.saveAsPdf();
    ASSERT_TRUE(QFile::exists(pdf + QStringLiteral(".pdf"))) << prompter.transcript().toStdString();
    // The page count is checked only where pdfinfo is installed; 35 pages for 35 chosen slots.
    if (MissingProgram({"pdfinfo"}).isEmpty()) {
        const auto pages =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                .match(ToolOutput(QStringLiteral("pdfinfo"), {pdf + QStringLiteral(".pdf")}));
        EXPECT_EQ(pages.captured(1).toInt(), 35);
    }
}

TEST_F(ProgressWindowTest, ExcelExportFromTheMenu)
{
    ScoreEntryWindow form(session, prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAction *excel = action(form, QStringLiteral("エクセル出力"));
    ASSERT_TRUE(excel);
    // Cancelled: nothing written, nothing said.
    excel->trigger();
    // No path is queued yet, so the prompter answers the save dialog as cancelled.
    EXPECT_TRUE(prompter.messages.isEmpty());
    const QString path = dir.path(QStringLiteral("一年"));
    prompter.paths.enqueue(path);
    excel->trigger();
    // The second trigger must say something in either case: that the workbook was written, or that
    // this build cannot write one.
    ASSERT_FALSE(prompter.messages.isEmpty());
    if (QFile::exists(path + QStringLiteral(".xlsx")))
        EXPECT_TRUE(prompter.messages.last().startsWith(
            QStringLiteral("エクセルファイルを書き込みました。")));
    else
        EXPECT_EQ(prompter.messages.last(),
                  QStringLiteral("この版のカルテンはエクセル出力ができません。"));
}

} // namespace
