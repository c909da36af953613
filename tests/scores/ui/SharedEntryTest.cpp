// Two score-entry windows on one grade, as two teachers on two computers: a save in one
// shows in the other, where the cursor stays where its teacher left it.
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

std::unique_ptr<ScoreEntryWindow> openWindow(Session &session, Prompter &prompter)
{
    auto form = std::make_unique<ScoreEntryWindow>(session, prompter);
    form->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
}

TEST(SharedEntry, ASaveInOneWindowAppearsInTheOtherWithoutMovingItsCursor)
{
    Grade g;
    g.numberAllSlots();
    for (int slot : {1, 2, 4, 5})
        g.addStudent(slot, slot % 2, "生徒", {slot, 50 + slot});
    g.writeFile();
    WriteSheetData(g.session, g.prompter);
    Session otherSession = g.session;
    ScriptedPrompter otherPrompter;

    auto mine = openWindow(g.session, g.prompter);
    auto theirs = openWindow(otherSession, otherPrompter);
    GridModel &theirGrid = theirs->entry().grid();
    theirGrid.setCurrent(columnOfSubject(2), 5);

    GridModel &myGrid = mine->entry().grid();
    myGrid.setCurrent(columnOfSubject(3), 1);
    QApplication::setActiveWindow(mine.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !theirs->isActiveWindow(); }));
    mine->grid()->setFocus();
    QTest::keyClicks(mine->grid(), QStringLiteral("80"));
    mine->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    ASSERT_FALSE(mine->isVisible());
    ASSERT_EQ(g.recordOnDisk(1).Score[1][3], 80);

    // The other window looks again when it gets the focus (and every few seconds).
    theirs->activateWindow();
    QApplication::setActiveWindow(theirs.get());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return theirGrid.cell(columnOfSubject(3), 1) == QStringLiteral("80"); }, 5000))
        << theirGrid.cell(columnOfSubject(3), 1).toStdString();
    EXPECT_EQ(theirGrid.currentColumn(), columnOfSubject(2));
    EXPECT_EQ(theirGrid.currentRow(), 5);
    EXPECT_TRUE(otherPrompter.messages.isEmpty()) << otherPrompter.transcript().toStdString();
    theirs->findChild<QToolButton *>(QStringLiteral("closeButton"))->click();
    EXPECT_EQ(g.recordOnDisk(1).Score[1][3], 80) << "the other window's close kept it";
}

} // namespace
