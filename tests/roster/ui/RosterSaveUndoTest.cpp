// 保存 (Ctrl+S) and undo in the roster editor: the table, the cell being typed included,
// reaches the score file at once; Ctrl+Z takes back one change of the table at a time.
#include "roster/ui/RosterWindow.h"

#include "data/YearFiles.h"
#include "roster/RosterTable.h"
#include "roster/RosterText.h"
#include "roster/ui/NumberFillDialog.h"
#include "roster/ui/RosterGridView.h"
#include "scores/ScoreEntryFixture.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;

TEST(RosterSave, CtrlSWritesTheTableWithTheCellBeingTyped)
{
    Grade g(2, 4);
    // The file is written with -1 passed, leaving every slot blank, and the year folder is created
    // before the window opens.
    g.writeFile(-1);
    QDir().mkpath(g.dir.path(u"2007年"_qs));
    RosterWindow form(g.session, g.prompter);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    RosterGridView *view = form.grid();
    view->setFocus();
    // Model row 0 is roster row 1.
    view->setCurrentIndex(view->model()->index(0, roster::NameColumn));
    QTest::keyClick(view, Qt::Key_Return);
    QLineEdit *editor = view->openEditor();
    ASSERT_NE(editor, nullptr);
    QInputMethodEvent commit;
    commit.setCommitString(u"山田"_qs);
    // The name sits only in the open editor, not yet in the table, when Ctrl+S is pressed.
    QApplication::sendEvent(editor, &commit);

    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(g.recordOnDisk(1).Name.toByteArray().startsWith(cp932::bytesOf("山田")));
    EXPECT_TRUE(QFileInfo::exists(roster::rosterTextPath(g.session)));
    // Saving does not close the editor, and no message was shown.
    EXPECT_TRUE(view->isEditingCell());
    EXPECT_TRUE(g.prompter.messages.isEmpty()) << g.prompter.transcript().toStdString();
}

namespace {

// Same blank two-class grade as the save test, opened in the constructor. EXPECT_TRUE is used here
// where the window tests' open() uses ASSERT_TRUE.
struct Roster : Grade
{
    std::unique_ptr<RosterWindow> form;

    Roster() : Grade(2, 4)
    {
        writeFile(-1);
        QDir().mkpath(dir.path(u"2007年"_qs));
        form = std::make_unique<RosterWindow>(session, prompter);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->grid()->setFocus();
    }
    QString cell(int column, int row) const { return form->editor().table().cell(column, row); }
    // Enter opens the name editor, the commit fills it and Enter closes it, so each call adds one
    // change to the undo history.
    void typeName(int row, const QString &name)
    {
        RosterGridView *view = form->grid();
        view->setCurrentIndex(view->model()->index(row - 1, roster::NameColumn));
        QTest::keyClick(view, Qt::Key_Return);
        QInputMethodEvent commit;
        commit.setCommitString(name);
        QApplication::sendEvent(view->openEditor(), &commit);
        QTest::keyClick(view->openEditor(), Qt::Key_Return);
    }
    // Most shortcuts here use Ctrl, so that is the default.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(form->grid(), key, modifiers);
    }
};

} // namespace

TEST(RosterUndo, TypedCellsPasteAndNumberFillGoBackOneStepEach)
{
    Roster r;
    r.typeName(1, u"山田"_qs);
    r.typeName(2, u"鈴木"_qs);
    ASSERT_EQ(r.cell(roster::NameColumn, 2), u"鈴木"_qs);
    // One Ctrl+Z takes back only 鈴木; 山田 typed before it stays.
    r.keys(Qt::Key_Z);
    EXPECT_EQ(r.cell(roster::NameColumn, 2), QString());
    EXPECT_EQ(r.cell(roster::NameColumn, 1), u"山田"_qs);
    r.keys(Qt::Key_Y);
    EXPECT_EQ(r.cell(roster::NameColumn, 2), u"鈴木"_qs);

    QApplication::clipboard()->setText(u"佐藤\tさとう\r\n田中\tたなか\r\n"_qs);
    // The current cell is set on the table, and pullSelection brings the view to it so Ctrl+V
    // pastes at row 3. Two lines fill name and kana in rows 3 and 4.
    r.form->editor().table().setCurrent(roster::NameColumn, 3);
    r.form->grid()->pullSelection();
    r.keys(Qt::Key_V);
    EXPECT_EQ(r.cell(roster::KanaColumn, 4), u"たなか"_qs);

    whenModal<NumberFillDialog>([](NumberFillDialog *dialog) { dialog->okButton->click(); });
    r.form->numberFillButton->click();
    // The fill numbers the empty slots and never touches a row that holds a student.
    EXPECT_EQ(r.cell(roster::NumberColumn, 5), u"201"_qs);
    EXPECT_EQ(r.cell(roster::NumberColumn, 1), u"-9"_qs);
    // The keys reach the form again once the dialog has gone.
    r.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(r.form.get()));

    // The first undo takes back the whole fill, which turns the button on again and leaves the
    // paste.
    r.keys(Qt::Key_Z);
    EXPECT_EQ(r.cell(roster::NumberColumn, 5), u"-9"_qs);
    EXPECT_TRUE(r.form->numberFillButton->isEnabled());
    EXPECT_EQ(r.cell(roster::KanaColumn, 4), u"たなか"_qs);
    // The second undo takes back both pasted rows at once, one step for the whole paste.
    r.keys(Qt::Key_Z);
    EXPECT_EQ(r.cell(roster::KanaColumn, 4), QString());
    EXPECT_EQ(r.cell(roster::NameColumn, 3), QString());
    EXPECT_EQ(r.cell(roster::NameColumn, 2), u"鈴木"_qs);
    r.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); // redo
    EXPECT_EQ(r.cell(roster::NameColumn, 3), u"佐藤"_qs);

    // What shows is what is saved.
    r.keys(Qt::Key_S);
    // Row 3's redone name is on disk. Row 1 keeps "-9" because the fill never numbered a row
    // holding a student.
    EXPECT_TRUE(r.recordOnDisk(3).Name.toByteArray().startsWith(cp932::bytesOf("佐藤")));
    EXPECT_EQ(r.recordOnDisk(1).ClassNo[1], -9);
}
