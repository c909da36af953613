// The roster editor never loses or changes students behind the teacher's back: the
// menu's fill follows the buttons' rule, a read-only table refuses every editing path,
// a failed save asks before the editor moves on, Esc does not close the window and
// nameless 男/女 rows are offered for clearing. Typing reaches the cells: an input
// method's commit, the teacher dialog's first cell, and no character a file cannot hold.
#include "roster/ui/RosterWindow.h"

#include "data/GradeLock.h"
#include "roster/RosterFields.h"
#include "roster/RosterImport.h"
#include "roster/RosterTable.h"
#include "roster/ui/NumberFillDialog.h"
#include "roster/ui/RosterGridView.h"
#include "roster/ui/TeacherNamesDialog.h"
#include "scores/ScoreEntryFixture.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using namespace roster;

namespace {

// Form, unlike the blank fixture in the window tests, numbers every slot and puts two named
// students in slots 1 and 2, so grade 1 opens already numbered. Grade(2, 4) gives two classes of
// four slots, eight rows in all.
struct Form : Grade
{
    // The window is built only by open(), so a test can change the session, files or lock before
    // the window reads them.
    std::unique_ptr<RosterWindow> form;

    Form() : Grade(2, 4)
    {
        numberAllSlots();
        addStudent(1, Boy, "山田");
        addStudent(2, Girl, "佐藤");
        // The loop runs 3, 2, 1, so the session ends on grade 1 and its score path, which is the
        // grade the window opens on. Each pass writes that grade's file with the same students.
        for (int g : {3, 2, 1}) {
            session.EditGrade = static_cast<std::uint8_t>(g);
            BuildScorePath(session);
            writeFile();
        }
    }

    // ASSERT_TRUE here leaves only this helper on failure. The focus goes to the grid so that
    // later key clicks reach it.
    void open()
    {
        form = std::make_unique<RosterWindow>(session, prompter);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        view()->setFocus();
    }
    RosterGridView *view() const { return form->grid(); }
    // The test reads the editor's own model rather than the view, so checks see what a save would
    // write.
    GridModel &table() const { return form->editor().table(); }
    // Rows are counted from 1, as in the table. An example: cell(NameColumn, 3) is the third
    // student slot.
    QString cell(int column, int row) const { return table().cell(column, row); }
    void select(int column, int row)
    {
        // The view's model counts from 0, so roster row 3 becomes model row 2.
        view()->setCurrentIndex(view()->model()->index(row - 1, column));
        // Lets the window's reactions to the new current cell run before the test goes on.
        QCoreApplication::processEvents();
    }
    // Matches the action's visible text, mnemonic "&" included. An unknown text records a
    // non-fatal failure naming it and returns nullptr.
    QAction *editAction(const QString &text) const
    {
        for (QAction *action : form->findChildren<QAction *>())
            if (action->text() == text)
                return action;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    // Snapshot of one column from row 1 upward, compared before and after edits that must not take
    // effect.
    QStringList column(int c) const
    {
        QStringList cells;
        for (int row = 1; row < table().rowCount(); ++row)
            cells.append(cell(c, row));
        return cells;
    }
};

// An unopenable file gives an empty array; the read-only test compares these bytes before opening
// and after closing.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RosterSafety, TheMenuFillFollowsTheButtonsAndNeverTouchesANamedRow)
{
    Form f;
    f.open();
    QAction *fill = f.editAction(u"番号埋込(&I)"_qs);
    // Numbered: the menu item is off like the button, and clearing slot 1's number
    // does not make the grade unnumbered.
    EXPECT_FALSE(fill->isEnabled());
    EXPECT_FALSE(f.form->numberFillButton->isEnabled());
    f.table().setCell(NumberColumn, 1, QString());
    // The round trip through grade 2 makes the check cover the button state after a grade switch,
    // not only at open.
    f.form->gradeButtons->button(2)->click();
    f.form->gradeButtons->button(1)->click();
    EXPECT_FALSE(fill->isEnabled());
    EXPECT_TRUE(f.form->classChangeButton->isEnabled());
    // Triggering the disabled action anyway checks that row 1 keeps its 男.
    fill->trigger();
    EXPECT_EQ(f.cell(SexColumn, 1), u"男"_qs);

    // Not numbered: the fill numbers the empty rows and leaves a typed student alone.
    for (int slot = 1; slot <= 8; ++slot)
        f.student(slot) = StudentRecord::empty();
    f.student(3).Name = ShortString<20>::padded(cp932::bytesOf("手入力"));
    f.student(3).Sex = Girl;
    f.writeFile();
    // The editor reloads the rewritten file, and the grade click makes the window recompute its
    // buttons from it.
    f.form->editor().load();
    f.form->gradeButtons->button(1)->click();
    ASSERT_TRUE(fill->isEnabled());
    // whenModal is set up before the trigger because the dialog blocks once shown; OK accepts its
    // default ranges.
    whenModal<NumberFillDialog>([](NumberFillDialog *dialog) { dialog->okButton->click(); });
    fill->trigger();
    EXPECT_EQ(f.cell(NumberColumn, 1), u"101"_qs);
    // Slot 3 keeps its "-9", its 女 and its name while empty slot 1 gets 101.
    EXPECT_EQ(f.cell(NumberColumn, 3), u"-9"_qs);
    EXPECT_EQ(f.cell(SexColumn, 3), u"女"_qs);
    EXPECT_EQ(f.cell(NameColumn, 3), u"手入力"_qs);
    // After the fill the grade counts as numbered, so the menu item turns off like the button.
    EXPECT_FALSE(fill->isEnabled());
}

TEST(RosterSafety, AReadOnlyTableRefusesEveryEditingPath)
{
    const struct
    {
        const char *why;
        // arrange runs before open() so the window finds the grade already locked, owned elsewhere
        // or logged in with a refused code.
        std::function<void(Form &, GradeLock &)> arrange;
        QString status;
    } cases[] = {
        {"another computer holds the grade",
         [](Form &f, GradeLock &lock) {
             // A separate prompter keeps the lock's own prompts out of f.prompter, whose messages
             // are checked later.
             ScriptedPrompter quiet;
             ASSERT_TRUE(lock.acquire(f.filePath(), quiet));
         },
         QString()},
        {"another password owns the file", [](Form &f, GradeLock &) { f.writeFile(1234); },
         u"読み取り専用：この名簿は別のパスワードのデータです。"_qs},
        {"supervisor", [](Form &f, GradeLock &) { f.session.LoginCode = SupervisorCode; },
         u"読み取り専用：スーパーバイザーでは名簿を変更できません。"_qs},
        {"guest outside a trial folder", [](Form &f, GradeLock &) { f.session.LoginCode = -1; },
         u"読み取り専用：ゲストでは名簿を変更できません。"_qs},
    };
    // Each case builds its own Form and GradeLock inside the loop, so nothing from one case
    // carries into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        Form f;
        GradeLock lock;
        c.arrange(f, lock);
        // Taken before open(), so a write during opening, editing or closing shows up in the final
        // comparison.
        const QByteArray before = fileBytes(f.filePath());
        f.open();
        ASSERT_TRUE(f.form->editor().readOnly());
        EXPECT_TRUE(f.form->statusLine->isVisible());
        // The lock case has no expected text; it checks only that the table is read-only and the
        // status line shows.
        if (!c.status.isEmpty()) {
            EXPECT_EQ(f.form->statusLine->text(), c.status);
        }
        if (!qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR") && !c.status.isEmpty()) {
            const QDir folder(qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR"));
            QDir().mkpath(folder.path());
            QTest::qWait(200);
            f.form->grab().save(folder.filePath(u"roster-read-only.png"_qs));
        }
        const QStringList names = f.column(NameColumn);
        const QStringList sexes = f.column(SexColumn);

        // One tab-separated row of four fields, so a paste would visibly change the row if it were
        // let through.
        QApplication::clipboard()->setText(u"999\t女\t貼り付け\tはりつけ\r\n"_qs);
        f.select(NameColumn, 1);
        QTest::keyClick(f.view(), Qt::Key_Delete);
        QTest::keyClick(f.view(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
        // The menu commands are tried as well as the shortcuts, since each is a separate path into
        // the editor.
        for (const QString &command : {u"切り取り(&T)"_qs, u"貼り付け(&P)"_qs, u"消去(&D)"_qs})
            f.editAction(command)->trigger();
        f.select(NumberColumn, 3);
        QTest::keyClicks(f.view(), u"5"_qs);
        QTest::keyClick(f.view(), Qt::Key_Return);
        f.select(SexColumn, 2);
        // Applies a palette choice to the current sex cell directly, as a palette click would.
        f.form->applyPalette(0);
        EXPECT_FALSE(f.editAction(u"番号埋込(&I)"_qs)->isEnabled());
        // Called directly, past the disabled button and menu item, so the editor's own refusal is
        // what is tested.
        f.form->numberFill();
        f.form->importText();
        EXPECT_EQ(f.column(NameColumn), names);
        EXPECT_EQ(f.column(SexColumn), sexes);
        // The "5" typed into row 3's number cell did not replace 103.
        EXPECT_EQ(f.cell(NumberColumn, 3), u"103"_qs);
        // The refusal reached the teacher as a message at least once.
        EXPECT_TRUE(f.prompter.messages.contains(f.form->editor().refusedMessage()));
        f.form->close();
        EXPECT_EQ(fileBytes(f.filePath()), before);
    }
}

TEST(RosterSafety, AFailedSaveAsksBeforeTheEditorMovesOn)
{
    Form f;
    f.open();
    f.table().setCell(NameColumn, 3, u"新入生"_qs);
    // A folder where the score file should go: every write fails.
    const QString path = f.filePath();
    // The original file is only renamed, and a directory now stands at its path.
    QFile::rename(path, path + u".moved"_qs);
    QDir().mkpath(path);

    // The prompter answers from its queue in order, so each answer is queued before the action
    // that asks.
    f.prompter.answers.enqueue(Prompter::Answer::Cancel);
    f.form->gradeButtons->button(2)->click();
    EXPECT_EQ(f.prompter.safeQuestions, QStringList{RosterEditor::SaveFailedQuestion()});
    // After 戻る the editor stays on grade 1 with its button still checked; nothing moved on.
    EXPECT_EQ(f.session.EditGrade, 1);
    EXPECT_TRUE(f.form->gradeButtons->button(1)->isChecked());
    EXPECT_EQ(f.cell(NameColumn, 3), u"新入生"_qs) << "the typing stays";

    f.prompter.answers.enqueue(Prompter::Answer::Cancel);
    f.form->close();
    EXPECT_TRUE(f.form->isVisible()) << "戻る keeps the window open";

    // もう一度 tries again; 破棄して続ける gives the typing up and closes.
    f.prompter.answers.enqueue(Prompter::Answer::Retry);
    f.prompter.answers.enqueue(Prompter::Answer::Discard);
    const qsizetype asked = f.prompter.safeQuestions.size();
    f.form->close();
    EXPECT_EQ(f.prompter.safeQuestions.size(), asked + 2);
    EXPECT_FALSE(f.form->isVisible()) << "破棄して続ける closes";
}

TEST(RosterSafety, EscClosesNeitherTheWindowNorLosesTheTyping)
{
    Form f;
    f.open();
    // Enter on row 3's name cell opens the line editor that receives "abc".
    f.select(NameColumn, 3);
    QTest::keyClick(f.view(), Qt::Key_Return);
    ASSERT_TRUE(f.view()->isEditingCell());
    QLineEdit *line = f.view()->openEditor();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, u"abc"_qs);
    // The first Esc goes to the open editor and the second to the grid. Neither may reach the
    // window as a close.
    QTest::keyClick(line, Qt::Key_Escape);
    EXPECT_TRUE(f.form->isVisible());
    QTest::keyClick(f.view(), Qt::Key_Escape);
    // Lets a queued close run, if one had been posted, before visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.form->isVisible());
}

TEST(RosterSafety, NamelessMarkedRowsAreOfferedForClearingOnceWhenSaving)
{
    Form f;
    // Slots 3 to 8 get a sex but no name: odd slots 男 and even slots 女.
    for (int slot = 3; slot <= 8; ++slot)
        f.student(slot).Sex = slot % 2 ? Boy : Girl;
    f.writeFile();
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::No);
    // Leaving grade 1 asks about the marked rows. Grade 2's file was written before the marks, so
    // coming back asks nothing, and exactly one question is expected.
    f.form->gradeButtons->button(2)->click();
    f.form->gradeButtons->button(1)->click();
    ASSERT_EQ(f.prompter.questions.size(), 1) << f.prompter.transcript().toStdString();
    // With all slots numbered, slots 3–4 are class 1's 103 and 104, and slots 5–8 are class 2's
    // 201 to 204, six rows in all.
    EXPECT_TRUE(
        f.prompter.questions[0].contains(u"6 行あります（番号 103、104、201、202、203、204）"_qs))
        << f.prompter.questions[0].toStdString();
    EXPECT_TRUE(f.prompter.safeQuestions.isEmpty()) << "はい is the default";

    // Yes on close clears the sex on disk for slots 3 through 8. Named slot 2 keeps Girl.
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->close();
    EXPECT_EQ(f.recordOnDisk(3).Sex, Empty);
    EXPECT_EQ(f.recordOnDisk(8).Sex, Empty);
    EXPECT_EQ(f.recordOnDisk(2).Sex, Girl);
}

TEST(RosterSafety, AnInputMethodCommitStartsTheEditorAndForeignCharactersAreRefused)
{
    Form f;
    f.open();
    f.select(NameColumn, 3);
    QInputMethodEvent commit;
    commit.setCommitString(u"鈴木"_qs);
    // The commit goes to the grid itself, not an editor. It must open the editor with the
    // committed text in it.
    QApplication::sendEvent(f.view(), &commit);
    ASSERT_TRUE(f.view()->isEditingCell());
    EXPECT_EQ(f.view()->openEditor()->text(), u"鈴木"_qs);
    EXPECT_EQ(f.cell(NumberColumn, 3), u"103"_qs) << "the cursor stays";
    QTest::keyClick(f.view()->openEditor(), Qt::Key_Return);
    EXPECT_EQ(f.cell(NameColumn, 3), u"鈴木"_qs);

    f.select(NameColumn, 4);
    QTest::keyClick(f.view(), Qt::Key_Return);
    // insert() skips the input method; 𠮷 cannot be held in the file's cp932 bytes.
    f.view()->openEditor()->insert(u"𠮷田"_qs);
    QTest::keyClick(f.view()->openEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The refused name leaves the cell empty, and the one message names the character in
    // full-width parentheses.
    EXPECT_EQ(f.cell(NameColumn, 4), QString());
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.messages[0].contains(u"（𠮷）"_qs))
        << f.prompter.messages[0].toStdString();
}

TEST(RosterSafety, TheTeacherDialogTakesTypingAtOnce)
{
    Form f;
    TeacherNamesDialog dialog(f.session, f.prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_EQ(QApplication::focusWidget(), dialog.teacherGrid);
    // The first key opens the cell's editor, which takes the rest.
    QTest::keyClicks(dialog.teacherGrid, u"t"_qs);
    QTest::keyClicks(QApplication::focusWidget(), u"anaka"_qs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The cell's delegate commits on the next pass of the event loop.
    ASSERT_TRUE(
        QTest::qWaitFor([&dialog] { return !dialog.teacherGrid->item(0, 1)->text().isEmpty(); }));
    EXPECT_EQ(dialog.teacherGrid->item(0, 1)->text(), u"tanaka"_qs);
}

TEST(RosterSafety, APasteWithACharacterNoFileHoldsIsUndoneAndSaid)
{
    Form f;
    f.open();
    const QStringList names = f.column(NameColumn);
    // Starting at row 3, the first line goes to row 3 and the second to row 4.
    QApplication::clipboard()->setText(u"鈴木\r\n𠮷田\r\n"_qs);
    f.select(NameColumn, 3);
    f.editAction(u"貼り付け(&P)"_qs)->trigger();
    // The whole paste is taken back, row 3's good 鈴木 too, not only the bad line.
    EXPECT_EQ(f.column(NameColumn), names);
    ASSERT_EQ(f.prompter.messages.size(), 1);
    // The message starts with the slot number of the refused line, which is row 4's 104.
    EXPECT_TRUE(f.prompter.messages[0].startsWith(u"番号 104: "_qs))
        << f.prompter.messages[0].toStdString();
    EXPECT_TRUE(f.prompter.messages[0].contains(u"（𠮷）"_qs));

    QApplication::clipboard()->setText(u"鈴木\r\n吉田\r\n"_qs);
    // The current cell is still row 3, so 吉田 lands in row 4.
    f.editAction(u"貼り付け(&P)"_qs)->trigger();
    EXPECT_EQ(f.cell(NameColumn, 4), u"吉田"_qs);
}
