// The score entry form when the disk fails it: a save that fails keeps the window and
// the typing, a journal that cannot be written is said once, and a damaged journal is
// called damaged.
#include "data/ScoreJournal.h"
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"
#include "support/FailingDisk.h"

#include <QFile>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// Test 1 holds 国語 = slot and 社会 = 50 + slot for students in slots 1, 2, 4 and 5, with slot 3 left
// empty. The constructor writes the grade file but does not open the form, so a test can lay a
// journal beside the file before open() runs.
struct Form : Grade
{
    std::unique_ptr<ScoreEntryWindow> form;

    Form()
    {
        numberAllSlots();
        for (int slot : {1, 2, 4, 5})
            addStudent(slot, slot % 2, "生徒", {slot, 50 + slot});
        writeFile();
    }
    void open()
    {
        // The sheet data is written before the window is built, and focus goes to the grid view so
        // that the later key clicks reach it.
        WriteSheetData(session, prompter);
        form = std::make_unique<ScoreEntryWindow>(session, prompter);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->grid()->setFocus();
    }
    void typeAt(int subject, int row, const char *keys)
    {
        form->entry().grid().setCurrent(columnOfSubject(subject), row);
        QTest::keyClicks(form->grid(), QString::fromUtf8(keys));
    }
    // Closing goes through the toolbar button named closeButton, which is the same path a
    // teacher's click takes.
    void close() { form->findChild<QToolButton *>(QStringLiteral("closeButton"))->click(); }
    QString journal() const { return journal::pathFor(filePath()); }
};

TEST(ScoreEntryFailures, ASaveThatFailsOnClosingKeepsTheWindowAndTheTyping)
{
    Form f;
    f.open();
    const QByteArray saved = f.fileBytes();
    f.typeAt(5, 4, "64");
    ASSERT_TRUE(QFile::exists(f.journal()));
    {
        // Writes are limited to 100 bytes only while fullDisk is in scope, so the close inside the
        // braces fails and the close after them has room.
        FileSizeLimit fullDisk(100);
        f.close();
    }
    EXPECT_TRUE(f.form->isVisible());
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.messages[0].startsWith(
        QStringLiteral("成績を書き込むことができませんでした。\n\n")))
        << f.prompter.messages[0].toStdString();
    // The file still holds the bytes read before the typing, so the failed save left nothing
    // half-written.
    EXPECT_EQ(f.fileBytes(), saved);
    EXPECT_EQ(f.form->entry().grid().cell(columnOfSubject(5), 4), QStringLiteral("64"));
    EXPECT_TRUE(QFile::exists(f.journal())) << "the typing is still kept for a crash";

    // Room again: the same close saves and goes.
    f.close();
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(f.recordOnDisk(4).Score[1][5], 64);
    EXPECT_FALSE(QFile::exists(f.journal()));
}

TEST(ScoreEntryFailures, AJournalThatCannotBeWrittenIsSaidOnce)
{
    Form f;
    f.open();
    {
        // With only 10 bytes allowed, the journal for both typed scores fails, yet the check below
        // expects a single message.
        FileSizeLimit fullDisk(10);
        f.typeAt(5, 4, "64");
        f.typeAt(5, 5, "70");
    }
    const QStringList shown = f.prompter.messages;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("入力の記録を書き込めません")));
    EXPECT_FALSE(QFile::exists(f.journal())) << "no torn journal is left";
    // Once the limit is lifted, the close saves both scores from the grid, even though the journal
    // never held them.
    f.close();
    EXPECT_EQ(f.recordOnDisk(4).Score[1][5], 64);
    EXPECT_EQ(f.recordOnDisk(5).Score[1][5], 70);
}

TEST(ScoreEntryFailures, ADamagedJournalIsCalledDamagedAndKept)
{
    Form f;
    {
        // The journal is written before open(), so the form meets it while opening.
        QFile torn(journal::pathFor(f.filePath()));
        ASSERT_TRUE(torn.open(QIODevice::WriteOnly));
        torn.write("karuten-jour\n1 4 5 64\n");
    }
    f.open();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.messages[0].startsWith(
        QStringLiteral("前回、保存されずに終了した入力の記録が壊れているため、復元できません。")))
        << f.prompter.messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(f.journal())) << "set aside under another name";
}

} // namespace
