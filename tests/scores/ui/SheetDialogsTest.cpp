// The dialogs opened from the score entry form: untested subjects, sheet locks and
// test names, and the text export, each driven while it is shown modally.
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/TestLockDialog.h"
#include "scores/ui/TestNameDialog.h"
#include "scores/ui/TextExportDialog.h"
#include "scores/ui/TextImportDialog.h"
#include "scores/ui/UntestedSubjectsDialog.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// Clicks a standard button in the dialog's first QDialogButtonBox.
void press(QDialog *dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox *>()->button(which)->click();
}

// Finds the check box named choice_i, with i as the dialog numbers its items.
QCheckBox *box(QWidget *dialog, int i)
{
    return dialog->findChild<QCheckBox *>(QStringLiteral("choice_%1").arg(i));
}

// Five students in slots 1, 2, 4, 5 and 6, with slot 3 empty. Each has nine scores {slot, 50 +
// slot, -1, 70, 0, 100, slot, 9, 8}, so slot 2 reads 2, 52, -1, 70, 0, 100, 2, 9, 8. The -1 of the
// third subject is shown blank.
struct Form : Grade
{
    std::unique_ptr<ScoreEntryWindow> form;

    Form()
    {
        numberAllSlots();
        for (int slot : {1, 2, 4, 5, 6})
            addStudent(slot, slot % 2, "生徒", {slot, 50 + slot, -1, 70, 0, 100, slot, 9, 8});
        writeFile();
    }
    // Kept apart from the constructor so a test can set marks or locks on the session before the
    // window reads them.
    void open()
    {
        WriteSheetData(session, prompter);
        form = std::make_unique<ScoreEntryWindow>(session, prompter);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void click(const QString &name) { form->findChild<QToolButton *>(name)->click(); }
    // Matches the action's text exactly, & accelerator included. ADD_FAILURE records a missing
    // action without stopping the test.
    void trigger(const QString &text)
    {
        for (QAction *a : form->actions())
            if (a->text() == text)
                return a->trigger();
        ADD_FAILURE() << "no action " << text.toStdString();
    }
    // Reads the text of the grid model's cell, not of the view.
    QString cell(int subject, int row) const
    {
        return form->entry().grid().cell(columnOfSubject(subject), row);
    }
};

} // namespace

// All nine boxes ticked make OK refused and Cancel refused too, each with the message and a beep,
// hence two of each. Unticking subject 4 lets OK through, so every subject but 4 ends as
// NotTestedMark.
TEST(UntestedSubjectsDialog, AllNineUntestedIsRefusedAndTheMarksStay)
{
    Form f;
    f.open();
    bool stayedOpen = false;
    onModal<UntestedSubjectsDialog>([&](UntestedSubjectsDialog *dialog) {
        for (int s = 1; s <= 9; ++s)
            box(dialog, s)->setChecked(true);
        press(dialog, QDialogButtonBox::Ok);
        stayedOpen = dialog->isVisible();
        // Cancel is refused as well while the table holds nine "×".
        press(dialog, QDialogButtonBox::Cancel);
        stayedOpen = stayedOpen && dialog->isVisible();
        box(dialog, 4)->setChecked(false);
        press(dialog, QDialogButtonBox::Ok);
    });
    f.click(u"untestedButton"_qs);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(f.prompter.messages,
              QStringList(2, u"すべての教科を未入力教科に\n\n  することはできません。"_qs));
    EXPECT_EQ(f.prompter.beeps, 2);
    for (int s = 1; s <= 9; ++s)
        EXPECT_EQ(f.session.UntestedMark[1][static_cast<size_t>(s)],
                  s == 4 ? TestedMark() : NotTestedMark());
}

// Every other form says "キャンセル"; Qt's own Cancel button would say "Cancel".
TEST(SheetDialogs, ButtonsAreInJapanese)
{
    Form f;
    // Collects the sorted captions of every push button, so the order they were created in does
    // not matter.
    const auto captions = [](QDialog &dialog) {
        QStringList texts;
        for (QPushButton *button : dialog.findChildren<QPushButton *>())
            texts << button->text();
        texts.sort();
        return texts;
    };
    // The dialogs are built without being shown; their buttons already exist once constructed.
    UntestedSubjectsDialog untested(f.session, f.prompter);
    TestLockDialog attributes(f.session, f.prompter);
    TestNameDialog rename(f.prompter, u"学年末"_qs);
    for (QDialog *dialog : {static_cast<QDialog *>(&untested), static_cast<QDialog *>(&attributes),
                            static_cast<QDialog *>(&rename)}) {
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        EXPECT_EQ(captions(*dialog), (QStringList{u"OK"_qs, u"キャンセル"_qs}));
    }
}

// Subject 2 is marked before open, so the dialog starts with box 2 ticked. Unticking it and
// pressing Cancel must leave the session's mark as it was.
TEST(UntestedSubjectsDialog, CancelKeepsTheMarks)
{
    Form f;
    f.session.UntestedMark[1][2] = NotTestedMark();
    f.open();
    onModal<UntestedSubjectsDialog>([](UntestedSubjectsDialog *dialog) {
        EXPECT_TRUE(box(dialog, 2)->isChecked());
        EXPECT_FALSE(box(dialog, 1)->isChecked());
        box(dialog, 2)->setChecked(false);
        press(dialog, QDialogButtonBox::Cancel);
    });
    // F4 opens the same dialog as the untested-subjects button.
    QTest::keyClick(f.form.get(), Qt::Key_F4);
    EXPECT_EQ(f.session.UntestedMark[1][2], NotTestedMark());
}

// The rename dialog is opened from within the lock dialog by a right press on box 3, so its
// handler is registered inside the outer one. A name with a comma keeps it open with a message.
// After Cancel on the lock dialog, the rename is kept in TestName[3] and on tab index 2, which is
// zero-based, while the tick on box 7 is dropped.
TEST(TestLockDialog, RenamesSurviveCancelLocksNeedOk)
{
    Form f;
    f.open();
    onModal<TestLockDialog>([](TestLockDialog *dialog) {
        box(dialog, 7)->setChecked(true);
        onModal<TestNameDialog>([](TestNameDialog *rename) {
            auto *edit = rename->findChild<QLineEdit *>(u"testNameEdit"_qs);
            EXPECT_EQ(edit->text(), u"２学期 中間"_qs);
            edit->setText(u"二学期,中間"_qs);
            press(rename, QDialogButtonBox::Ok);
            EXPECT_TRUE(rename->isVisible()); // the comma is refused
            edit->setText(u"実力テスト①"_qs);
            press(rename, QDialogButtonBox::Ok);
        });
        QTest::mousePress(box(dialog, 3), Qt::RightButton);
        EXPECT_EQ(box(dialog, 3)->text(), u"実力テスト①"_qs);
        press(dialog, QDialogButtonBox::Cancel);
    });
    f.click(u"attributesButton"_qs);
    EXPECT_EQ(f.prompter.messages, QStringList{u"テスト名に「,」は使えません。"_qs});
    EXPECT_EQ(f.session.TestName[3], cp932::bytesOf("実力テスト①"));
    EXPECT_EQ(f.form->findChild<QTabBar *>()->tabText(2), u"実力テスト①"_qs);
    EXPECT_EQ(f.session.TestLock[7], "unlock");
}

// Test 1 is locked through the menu action. Typing 77 over slot 1's subject 1 then leaves "1" and
// beeps for the refused keys.
TEST(TestLockDialog, LockingTheCurrentTestStopsTyping)
{
    Form f;
    f.open();
    onModal<TestLockDialog>([](TestLockDialog *dialog) {
        box(dialog, 1)->setChecked(true);
        press(dialog, QDialogButtonBox::Ok);
    });
    f.trigger(u"シート属性(&S)"_qs);
    EXPECT_EQ(f.session.TestLock[1], "lock");
    auto *view = f.form->findChild<QTableView *>(u"scoreGrid"_qs);
    EXPECT_FALSE(view->tabKeyNavigation());
    f.form->entry().grid().setCurrent(columnOfSubject(1), 1);
    QTest::keyClicks(view, u"77"_qs);
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    EXPECT_GE(f.prompter.beeps, 2);
}

// The toggle button first clears every tick, and 5 to 13 are ticked again. Rows 1, 2 and 4 are
// then overwritten, and a pending first digit is left so the import must clear it.
TEST(TextExportDialog, ExportThenImportRestoresTheGrade)
{
    Form f;
    f.open();
    const QString file = f.dir.path(u"1学期.txt"_qs);
    f.prompter.paths.enqueue(file);
    onModal<TextExportDialog>([](TextExportDialog *dialog) {
        auto button = [dialog](const char16_t *text) {
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                if (b->text() == QStringView(text))
                    return b;
            return static_cast<QPushButton *>(nullptr);
        };
        button(u"全選択・解除")->click(); // all ticked: all off
        for (int i = 5; i <= 13; ++i)
            box(dialog, i)->setChecked(true);
        button(u"書き込み")->click();
    });
    f.trigger(u"テキスト 書込"_qs);
    ASSERT_TRUE(QFileInfo::exists(file));

    // Typing over the first rows, then reading the file back.
    auto &grid = f.form->entry().grid();
    for (int s = 1; s <= 9; ++s) {
        grid.setCell(columnOfSubject(s), 1, u"3"_qs);
        grid.setCell(columnOfSubject(s), 2, QString());
        grid.setCell(columnOfSubject(s), 4, QString());
    }
    // A first digit typed before the import waits for its second.
    auto *view = f.form->findChild<QTableView *>(u"scoreGrid"_qs);
    grid.setCurrent(columnOfSubject(1), 1);
    QTest::keyClicks(view, u"8"_qs);
    ASSERT_TRUE(f.form->entry().pendingDigit());
    f.prompter.paths.enqueue(file);
    onModal<TextImportDialog>([](TextImportDialog *dialog) {
        dialog->findChild<QPushButton *>(u"toggleAllButton"_qs)->click();
        for (int i = 5; i <= 13; ++i)
            box(dialog, i)->setChecked(true);
        dialog->findChild<QPushButton *>(u"readButton"_qs)->click();
    });
    f.trigger(u"テキスト 読込"_qs);
    // Six lines are read for five students because slot 3's empty line is counted.
    EXPECT_EQ(f.prompter.messages, QStringList{u"6行を読み込みました。"_qs});
    const QStringList expected{QString(), QString(), QString(), u"70"_qs, u"0"_qs,
                               u"100"_qs, QString(), u"9"_qs,   u"8"_qs};
    // Slot 3 has no student: its line is empty, and the rows below it are read too.
    for (int row : {1, 2, 4}) {
        for (int s = 1; s <= 9; ++s) {
            QString want = expected[s - 1];
            if (s == 1)
                want = QString::number(row);
            else if (s == 2)
                want = QString::number(50 + row);
            else if (s == 7)
                want = QString::number(row);
            // The absent mark of 数学 comes back blank.
            EXPECT_EQ(f.cell(s, row), want) << row << "/" << s;
        }
    }
    // The imported score is not continued by the next digit: "3" starts a new entry.
    QTest::keyClicks(view, u"3"_qs);
    // A "3" rather than "83" shows the pending 8 was dropped by the import.
    EXPECT_EQ(f.cell(1, 1), u"3"_qs);
}

// The export with default ticks writes every column. Unticking items 2 to 4 makes the read
// refused; the dialog stays open and the grid is untouched. Ticking them again reads the file and
// closes the dialog, and the choice is stored as thirteen "1"s in TextImportColumns.
TEST(TextImportDialog, RemembersTheColumnsAndStaysOpenAfterARefusal)
{
    Form f;
    f.open();
    // The export's default ticks, read as the nine subjects the import used to assume.
    const QString file = f.dir.path(u"1学期.txt"_qs);
    f.prompter.paths.enqueue(file);
    onModal<TextExportDialog>([](TextExportDialog *dialog) {
        dialog->findChild<QPushButton *>(u"writeButton"_qs)->click();
    });
    f.trigger(u"テキスト 書込"_qs);
    const QString before = f.cell(1, 1);

    bool openAfterRefusal = false;
    bool openAfterImport = true;
    f.prompter.paths << file << file;
    onModal<TextImportDialog>([&](TextImportDialog *dialog) {
        // Every item is ticked at first, as in the export.
        for (int i = 1; i <= 13; ++i)
            EXPECT_TRUE(box(dialog, i)->isChecked()) << i;
        for (int i = 2; i <= 4; ++i)
            box(dialog, i)->setChecked(false);
        auto *read = dialog->findChild<QPushButton *>(u"readButton"_qs);
        read->click();
        openAfterRefusal = dialog->isVisible();
        for (int i = 2; i <= 4; ++i)
            box(dialog, i)->setChecked(true);
        read->click();
        openAfterImport = dialog->isVisible();
    });
    f.trigger(u"テキスト 読込"_qs);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_FALSE(openAfterImport);
    ASSERT_EQ(f.prompter.messages.size(), 2) << f.prompter.transcript().toStdString();
    EXPECT_TRUE(f.prompter.messages[0].startsWith(u"読み込めない値があるため"_qs));
    EXPECT_EQ(f.prompter.messages[1], u"12行を読み込みました。"_qs);
    EXPECT_EQ(f.cell(1, 1), before);
    EXPECT_EQ(f.session.TextImportColumns, u"1111111111111"_qs);

    // The next import starts from the last choice.
    f.session.TextImportColumns = u"1000111111111"_qs;
    bool remembered = false;
    onModal<TextImportDialog>([&](TextImportDialog *dialog) {
        remembered = box(dialog, 1)->isChecked() && !box(dialog, 2)->isChecked() &&
                     !box(dialog, 4)->isChecked() && box(dialog, 5)->isChecked();
        dialog->reject();
    });
    f.trigger(u"テキスト 読込"_qs);
    EXPECT_TRUE(remembered);
}

// On a locked test the import first asks. A question asked with No as its default is recorded in
// safeQuestions as well. Answering No shows no dialog, and answering Yes shows it.
TEST(TextImportDialog, ALockedTestAsksFirstWithNoAsTheDefault)
{
    Form f;
    f.session.TestLock[1] = "lock";
    f.open();
    f.prompter.answers << Prompter::Answer::No;
    f.trigger(u"テキスト 読込"_qs);
    ASSERT_EQ(f.prompter.questions.size(), 1);
    EXPECT_EQ(f.prompter.safeQuestions, f.prompter.questions);

    bool shown = false;
    f.prompter.answers << Prompter::Answer::Yes;
    onModal<TextImportDialog>([&](TextImportDialog *dialog) {
        shown = true;
        dialog->reject();
    });
    f.trigger(u"テキスト 読込"_qs);
    EXPECT_TRUE(shown);
}
