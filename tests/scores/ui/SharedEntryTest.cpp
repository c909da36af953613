// Two score-entry windows on one grade, as two teachers on two computers: a save in one
// shows in the other, where the cursor stays where its teacher left it.
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ConflictDialog.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// Four students of a grade, on disk with their sheet.dat.
struct SharedGrade : Grade
{
    // Fills slots 1, 2, 4 and 5 and leaves slot 3 empty. Each student gets two scores {slot, 50 +
    // slot}, so slot 1 has 1 and 51. The grade file is written before WriteSheetData so that the
    // sheet data is written for those students.
    SharedGrade()
    {
        numberAllSlots();
        for (int slot : {1, 2, 4, 5})
            addStudent(slot, slot % 2, "生徒", {slot, 50 + slot});
        writeFile();
        WriteSheetData(session, prompter);
    }
};

// Waits until the window is exposed so that later activation and key clicks reach a mapped window.
// It uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions that
// return void.
std::unique_ptr<ScoreEntryWindow> openWindow(Session &session, Prompter &prompter)
{
    auto form = std::make_unique<ScoreEntryWindow>(session, prompter);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

TEST(SharedEntry, ASaveInOneWindowAppearsInTheOtherWithoutMovingItsCursor)
{
    SharedGrade g;
    // A second Session copied from the first and a separate prompter play the other computer. Its
    // messages are recorded apart from the first window's.
    Session otherSession = g.session;
    ScriptedPrompter otherPrompter;

    auto mine = openWindow(g.session, g.prompter);
    auto theirs = openWindow(otherSession, otherPrompter);
    GridModel &theirGrid = theirs->entry().grid();
    // Their cursor is parked on subject 2, row 5 before the save in the other window, so the
    // checks at the end can show the reload left it there.
    theirGrid.setCurrent(columnOfSubject(2), 5);

    GridModel &myGrid = mine->entry().grid();
    myGrid.setCurrent(columnOfSubject(3), 1);
    // The other window must lose activation first. Otherwise activating it again later would not
    // count as it getting the focus, and the reload on focus would not be tested.
    QApplication::setActiveWindow(mine.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !theirs->isActiveWindow(); }));
    mine->grid()->setFocus();
    // Types 80 into subject 3 of row 1. Closing the window then saves it to disk.
    QTest::keyClicks(mine->grid(), QStringLiteral("80"));
    mine->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    ASSERT_FALSE(mine->isVisible());
    ASSERT_EQ(g.recordOnDisk(1).Score[1][3], 80);

    // The other window looks again when it gets the focus (and every few seconds).
    theirs->activateWindow();
    // Allows up to 5000 ms, which covers both the reload on focus and the periodic one.
    QApplication::setActiveWindow(theirs.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return theirGrid.cell(columnOfSubject(3), 1) == QStringLiteral("80"); }, 5000))
        << theirGrid.cell(columnOfSubject(3), 1).toStdString();
    EXPECT_EQ(theirGrid.currentColumn(), columnOfSubject(2));
    EXPECT_EQ(theirGrid.currentRow(), 5);
    // The reload must happen silently, with no message to the other teacher.
    EXPECT_TRUE(otherPrompter.messages.isEmpty()) << otherPrompter.transcript().toStdString();
    theirs->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    // Closing the other window must not write its older copy of the cell back over 80.
    EXPECT_EQ(g.recordOnDisk(1).Score[1][3], 80) << "the other window's close kept it";
}

// The same score typed differently on two computers: the second save lists it, and the
// teacher's tick decides; without one the file's value stays.
TEST(SharedEntry, ACellBothChangedIsChosenInTheConflictList)
{
    SharedGrade g;
    Session otherSession = g.session;
    ScriptedPrompter otherPrompter;
    auto mine = openWindow(g.session, g.prompter);
    auto theirs = openWindow(otherSession, otherPrompter);

    // Moves the cursor to a subject and row, activates that window and types the keys there, as
    // that teacher would.
    const auto type = [](ScoreEntryWindow &form, int subject, int row, const char *keys) {
        form.entry().grid().setCurrent(columnOfSubject(subject), row);
        QApplication::setActiveWindow(&form);
        form.grid()->setFocus();
        QTest::keyClicks(form.grid(), QString::fromUtf8(keys));
    };
    // Both windows change subjects 1 and 2 of row 2. Mine closes first, so the file holds 90 and
    // 40. Theirs then finds both cells changed on both sides when it saves.
    type(*theirs, 1, 2, "60");
    type(*theirs, 2, 2, "70");
    type(*mine, 1, 2, "90");
    type(*mine, 2, 2, "40");
    mine->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    ASSERT_EQ(g.recordOnDisk(2).Score[1][1], 90);

    QStringList listed;
    // Registered before the close that opens the modal ConflictDialog, because the modal loop
    // would otherwise block the test. Columns 0 to 2 of each row hold the item, this computer's
    // value and the file's value.
    whenModal<ConflictDialog>([&listed](ConflictDialog *dialog) {
        QTableWidget *table = dialog->conflictTable();
        for (int row = 0; row < table->rowCount(); ++row)
            listed << table->item(row, 0)->text() + u'|' + table->item(row, 1)->text() + u'|' +
                          table->item(row, 2)->text();
        // Only the first row is ticked. That row's value comes from this computer (60), while the
        // unticked 社会 row keeps the file's 40.
        table->item(0, 3)->setCheckState(Qt::Checked); // 国語: this computer's 60
        dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
    });
    theirs->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].endsWith(QStringLiteral("国語　１学期 中間|60|90")))
        << listed[0].toStdString();
    EXPECT_TRUE(listed[1].endsWith(QStringLiteral("社会　１学期 中間|70|40")))
        << listed[1].toStdString();
    EXPECT_EQ(g.recordOnDisk(2).Score[1][1], 60);
    EXPECT_EQ(g.recordOnDisk(2).Score[1][2], 40) << "no tick: the file's value stays";
}

} // namespace
