// Saving, undoing and exporting in the score entry form: what the teacher typed is
// what 保存, Ctrl+Z and テキスト 書込 see.
#include "data/ScoreJournal.h"
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/ScoreEntryWindow.h"
#include "scores/ui/ScoreGridView.h"
#include "scores/ui/TextExportDialog.h"
#include "scores/ui/TextImportDialog.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// One class of four students; test 1 holds 国語 = slot and 社会 = 50 + slot.
struct Form : Grade
{
    // Unlike the failure tests, this fixture opens and shows the form in its constructor.
    std::unique_ptr<ScoreEntryWindow> form;

    Form() : Grade(1, 4)
    {
        // The export's choices go to a settings file of this test's own.
        session.ProgramDir = dir.slashed();
        numberAllSlots();
        for (int slot = 1; slot <= 4; ++slot)
            addStudent(slot, slot % 2, "生徒", {slot, 50 + slot});
        writeFile();
        // The sheet data must exist before the window is built.
        WriteSheetData(session, prompter);
        form = std::make_unique<ScoreEntryWindow>(session, prompter);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->grid()->setFocus();
    }
    // This returns the entry's model; the view that takes keys is form->grid().
    GridModel &grid() const { return form->entry().grid(); }
    QString cell(int subject, int row) const { return grid().cell(columnOfSubject(subject), row); }
    void goTo(int subject, int row) { grid().setCurrent(columnOfSubject(subject), row); }
    void type(const char *keys) { QTest::keyClicks(form->grid(), QString::fromUtf8(keys)); }
    // The modifier defaults to Control, so keys(Qt::Key_S) is Ctrl+S; plain keys need
    // Qt::NoModifier.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(form->grid(), key, modifiers);
    }
    QString status() const
    {
        // Pending events are processed first so the label shows what the last keys changed.
        QApplication::processEvents();
        return form->findChild<QLabel *>(u"statusLine"_qs)->text();
    }
    // The first window action whose visible text matches is triggered; if none matches, the
    // failure is recorded and the test goes on.
    void trigger(const QString &text) const
    {
        for (QAction *a : form->actions())
            if (a->text() == text)
                return a->trigger();
        ADD_FAILURE() << "no action " << text.toStdString();
    }
};

} // namespace

TEST(ScoreEntrySave, CtrlSWritesTheFileAndTheStatusLineSaysWhatIsUnsaved)
{
    Form f;
    EXPECT_TRUE(f.status().contains(u"　　保存済み"_qs)) << f.status().toStdString();
    f.goTo(3, 1);
    f.type("64");
    f.goTo(3, 2);
    f.type("7");
    EXPECT_TRUE(f.status().contains(u"未保存 2 件"_qs)) << f.status().toStdString();
    f.keys(Qt::Key_S);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][3], 64);
    EXPECT_EQ(f.recordOnDisk(2).Score[1][3], 7);
    EXPECT_TRUE(QFile::exists(f.session.GradePath + u"sheet.dat"_qs));
    EXPECT_TRUE(f.status().contains(u"保存済み"_qs)) << f.status().toStdString();
    // Typing the score the file already holds leaves nothing unsaved.
    f.form->entry().dropPendingDigit();
    f.goTo(3, 1);
    f.type("65");
    EXPECT_TRUE(f.status().contains(u"未保存 1 件"_qs));
    f.goTo(3, 1);
    f.type("64");
    // Typing 64 back over 65 brings the unsaved count to zero, because it counts cells that differ
    // from the file rather than edits made.
    EXPECT_TRUE(f.status().contains(u"保存済み"_qs));
    EXPECT_TRUE(f.prompter.messages.isEmpty()) << f.prompter.transcript().toStdString();
}

TEST(ScoreEntrySave, ExportRightAfterTypingHoldsTheTyping)
{
    Form f;
    f.goTo(3, 4);
    f.type("88");
    const QString out = f.dir.path(u"out.txt"_qs);
    f.prompter.paths.enqueue(out);
    // The handler is registered before the action because the dialog runs modally inside
    // trigger().
    onModal<TextExportDialog>([](TextExportDialog *dialog) {
        dialog->findChild<QPushButton *>(u"writeButton"_qs)->click();
    });
    f.trigger(u"テキスト 書込"_qs);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GE(lines.size(), 4);
    // 番号, 性別, 氏名, ふりがな, then the nine subjects.
    const QList<QByteArray> fields = lines[3].trimmed().split(',');
    // Field 4 is 国語 (4 for slot 4), and field 6 is the third subject, where 88 was just typed.
    ASSERT_EQ(fields.size(), 13);
    EXPECT_EQ(fields[0], "104");
    EXPECT_EQ(fields[4], "4");
    EXPECT_EQ(fields[6], "88");
}

TEST(ScoreEntrySave, AbsencesExportedAsTheMarkComeBackAsAbsences)
{
    Form f;
    f.goTo(2, 3);
    f.type("-");
    const QString out = f.dir.path(u"out.txt"_qs);
    bool tickedForShiftJis = true;
    f.prompter.paths.enqueue(out);
    onModal<TextExportDialog>([&](TextExportDialog *dialog) {
        auto *mark = dialog->findChild<QCheckBox *>(u"absentMarkBox"_qs);
        EXPECT_EQ(mark->text(), u"欠席を「欠」で書く"_qs);
        // This records the mark box as it comes up with the default encoding; the check after the
        // trigger expects it unticked, while choosing UTF-8 ticks it.
        tickedForShiftJis = mark->isChecked();
        dialog->findChild<QRadioButton *>(u"utf8Button"_qs)->click();
        EXPECT_TRUE(mark->isChecked());
        dialog->findChild<QPushButton *>(u"writeButton"_qs)->click();
    });
    f.trigger(u"テキスト 書込"_qs);
    EXPECT_FALSE(tickedForShiftJis);

    f.goTo(2, 3);
    // Overwriting the absence with 40 shows that the import puts "欠" back from the file, while 国語
    // of row 3 keeps its value of 3.
    f.type("40");
    f.prompter.paths.enqueue(out);
    onModal<TextImportDialog>([](TextImportDialog *dialog) {
        dialog->findChild<QPushButton *>(u"readButton"_qs)->click();
    });
    f.trigger(u"テキスト 読込"_qs);
    EXPECT_EQ(f.cell(2, 3), u"欠"_qs) << f.prompter.transcript().toStdString();
    EXPECT_EQ(f.cell(1, 3), u"3"_qs);

    // The next export starts with the last choice.
    bool utf8Again = false;
    bool markAgain = false;
    // The dialog opens with UTF-8 and the mark as last chosen; it is rejected, so nothing is
    // written and no path is needed.
    onModal<TextExportDialog>([&](TextExportDialog *dialog) {
        utf8Again = dialog->findChild<QRadioButton *>(u"utf8Button"_qs)->isChecked();
        markAgain = dialog->findChild<QCheckBox *>(u"absentMarkBox"_qs)->isChecked();
        dialog->reject();
    });
    f.trigger(u"テキスト 書込"_qs);
    EXPECT_TRUE(utf8Again);
    EXPECT_TRUE(markAgain);
}

TEST(ScoreEntryUndo, TypedScoresUndoOneScoreAtATimeAndRedo)
{
    Form f;
    f.goTo(3, 1);
    f.type("75"); // one step for both digits; the cursor goes on to 理科
    f.type("6");  // an entry still open is a step too
    EXPECT_EQ(f.cell(3, 1), u"75"_qs);
    EXPECT_EQ(f.cell(4, 1), u"6"_qs);
    // Ctrl+Z first undoes the open entry "6" and also clears the pending digit.
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(4, 1), QString());
    EXPECT_FALSE(f.form->entry().pendingDigit());
    // The crash journal follows: restored after a crash, the cell is blank again.
    const auto journaled = journal::read(f.filePath());
    ASSERT_TRUE(journaled.has_value());
    const journal::Entry last = journaled->entries.last();
    // The last journal entry puts slot 1's fourth subject back to the value on disk.
    EXPECT_EQ(std::tuple(last.slot, last.subject, last.value),
              std::tuple(1, 4, f.recordOnDisk(1).Score[1][4]));
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(3, 1), QString());
    EXPECT_TRUE(f.status().contains(u"保存済み"_qs));
    f.keys(Qt::Key_Y);
    EXPECT_EQ(f.cell(3, 1), u"75"_qs);
    // Ctrl+Shift+Z redoes, just as Ctrl+Y does.
    f.keys(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f.cell(4, 1), u"6"_qs);
    // The cursor goes to the cell that changed back.
    EXPECT_EQ(f.grid().currentColumn(), columnOfSubject(4));
    EXPECT_TRUE(f.prompter.questions.isEmpty());
}

TEST(ScoreEntryUndo, PasteDeleteAndFillAreOneStepEach)
{
    Form f;
    // This 2×2 block goes to subjects 5–6 in rows 1–2; the delete then clears subjects 1–2 in rows
    // 1–4, and the absent button fills subject 9 in rows 1–4.
    QApplication::clipboard()->setText(u"70\t80\r\n90\t91\r\n"_qs);
    f.goTo(5, 1);
    f.keys(Qt::Key_V);
    f.grid().setSelection({columnOfSubject(1), 1, columnOfSubject(2), 4});
    f.keys(Qt::Key_Delete, Qt::NoModifier);
    f.grid().setSelection({columnOfSubject(9), 1, columnOfSubject(9), 4});
    f.form->findChild<QToolButton *>(u"absentButton"_qs)->click();
    EXPECT_EQ(f.cell(9, 4), u"欠"_qs);
    EXPECT_EQ(f.cell(1, 4), QString());

    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(9, 4), QString());
    EXPECT_EQ(f.cell(1, 4), QString());
    // The second undo brings back what the delete removed, with 国語 = slot and 社会 = 50 + slot,
    // while the paste (91) stays.
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(1, 4), u"4"_qs);
    EXPECT_EQ(f.cell(2, 1), u"51"_qs);
    EXPECT_EQ(f.cell(6, 2), u"91"_qs);
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(5, 1), QString());
    EXPECT_EQ(f.cell(6, 2), QString());
    f.keys(Qt::Key_Y);
    EXPECT_EQ(f.cell(6, 2), u"91"_qs);
}

TEST(ScoreEntryUndo, ImportIsOneStep)
{
    Form f;
    const QString path = f.dir.path(u"in.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("10,20,30,40,50,60,70,80,90\r\n11,21,31,41,51,61,71,81,91\r\n");
    file.close();
    // The first four columns are off and the nine subjects are on, so each line fills subjects 1–9
    // of rows 1 and 2.
    f.session.TextImportColumns = u"0000111111111"_qs;
    f.prompter.paths.enqueue(path);
    onModal<TextImportDialog>([](TextImportDialog *dialog) {
        dialog->findChild<QPushButton *>(u"readButton"_qs)->click();
    });
    f.trigger(u"テキスト 読込"_qs);
    EXPECT_EQ(f.cell(9, 2), u"91"_qs);
    // The keys reach the form again once the dialog has gone.
    f.form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(9, 2), QString());
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    EXPECT_EQ(f.cell(1, 2), u"2"_qs);
    f.keys(Qt::Key_Y);
    EXPECT_EQ(f.cell(1, 2), u"11"_qs);
    EXPECT_EQ(f.cell(9, 1), u"90"_qs);
}

TEST(ScoreEntryUndo, AtTheBottomCtrlZAsksToReadTheFileAgainAsBefore)
{
    Form f;
    f.goTo(3, 1);
    f.type("44");
    f.keys(Qt::Key_S);
    f.goTo(3, 2);
    f.type("55");
    // Both steps go back, the saved one too; then the file is offered again.
    f.keys(Qt::Key_Z);
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.cell(3, 1), QString());
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    const QString question = u"入力中の素点を破棄して、ファイルから読み直しますか？"_qs;
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    // At the bottom of the steps, Ctrl+Z asks once, and "Yes" reloads the file, which brings back
    // 44.
    f.keys(Qt::Key_Z);
    EXPECT_EQ(f.prompter.safeQuestions, QStringList{question});
    EXPECT_EQ(f.cell(3, 1), u"44"_qs);
    // Reading again starts the steps anew: the next Ctrl+Z reads without asking.
    f.keys(Qt::Key_Z);
    // The question list still holds only the first question, so the Ctrl+Z after the reload did
    // not ask.
    EXPECT_EQ(f.prompter.questions, QStringList{question});
}
