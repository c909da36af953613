// The roster editor driven as a teacher drives it: clicks and keys on the real form
// under the offscreen platform, questions answered by the scripted prompter.
#include "roster/ui/RosterWindow.h"

#include "app/ui/MainWindow.h"
#include "data/SchoolYear.h"

#include "data/YearFiles.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrintWayDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "roster/RosterFields.h"
#include "roster/RosterTable.h"
#include "roster/ui/NumberFillDialog.h"
#include "roster/ui/RosterGridView.h"
#include "roster/ui/SexPalette.h"
#include "roster/ui/TeacherNamesDialog.h"
#include "scores/ScoreEntryFixture.h"
#include "support/ModalDriver.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using namespace roster;

namespace {

// Two classes of four slots, a score file for each grade, all slots blank.
struct Form : Grade
{
    std::unique_ptr<RosterWindow> form;

    // Passing -1 to writeFile writes each grade's file blank. The loop ends on grade 1, the grade
    // the window opens on.
    Form() : Grade(2, 4)
    {
        for (int g : {3, 2, 1}) {
            session.EditGrade = static_cast<std::uint8_t>(g);
            BuildScorePath(session);
            writeFile(-1);
        }
        QDir().mkpath(dir.path(u"2007年"_qs));
    }

    void open()
    {
        form = std::make_unique<RosterWindow>(session, prompter);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        view()->setFocus();
    }
    RosterGridView *view() const { return form->grid(); }
    GridModel &table() const { return form->editor().table(); }
    QString cell(int column, int row) const { return table().cell(column, row); }
    // Selects a cell as a click would.
    void select(int column, int row)
    {
        view()->setCurrentIndex(view()->model()->index(row - 1, column));
        QCoreApplication::processEvents();
    }
    // The open cell editor, or the table when none is open.
    QWidget *keyTarget() const
    {
        if (QLineEdit *line = view()->openEditor())
            return line;
        return view();
    }
    void press(Qt::Key key) { QTest::keyClick(keyTarget(), key); }
    // Japanese arrives from the input method as a committed string.
    void type(const QString &text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(keyTarget(), &commit);
    }
    // Each grade button's id in the group is its grade number.
    QAbstractButton *gradeButton(int g) const { return form->gradeButtons->button(g); }
};

} // namespace

TEST(RosterWindow, AFreshGradeShowsBlankSlotsAndOffersOnlyNumberFill)
{
    Form f;
    f.open();
    EXPECT_EQ(f.form->windowTitle(), u"生徒名簿　管理 【2007年度】"_qs);
    // Eight rows for two classes of four slots. Each blank slot shows "-9" and a full-width space
    // for its sex.
    EXPECT_EQ(f.view()->model()->rowCount(), 8);
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(f.cell(NumberColumn, row), u"-9"_qs);
        EXPECT_EQ(f.cell(SexColumn, row), u"　"_qs);
    }
    EXPECT_TRUE(f.form->numberFillButton->isEnabled());
    EXPECT_FALSE(f.form->classChangeButton->isEnabled());
    // Only the height is the teacher's.
    EXPECT_EQ(f.form->minimumWidth(), f.form->maximumWidth());
    EXPECT_TRUE(f.gradeButton(1)->isChecked());
}

TEST(RosterWindow, NumberFillThenNamesThenSaveOnGradeSwitch)
{
    Form f;
    f.open();
    whenModal<NumberFillDialog>([](NumberFillDialog *dialog) { dialog->okButton->click(); });
    f.form->numberFillButton->click();
    EXPECT_EQ(f.cell(NumberColumn, 1), u"101"_qs);
    EXPECT_EQ(f.cell(SexColumn, 1), u"男"_qs);
    EXPECT_EQ(f.cell(NumberColumn, 3), u"111"_qs); // ClassMax 4: 1–2, 11–12
    EXPECT_EQ(f.cell(SexColumn, 4), u"女"_qs);
    // Slot 8 is class 2's fourth slot, which the default ranges number 12, so it becomes 212.
    EXPECT_EQ(f.cell(NumberColumn, 8), u"212"_qs);
    EXPECT_FALSE(f.form->numberFillButton->isEnabled());

    // Enter opens the in-place editor, the typed name goes in, Down keeps editing.
    f.select(NameColumn, 1);
    f.press(Qt::Key_Return);
    ASSERT_TRUE(f.view()->isEditingCell());
    f.type(u"山田　太郎"_qs);
    // Down stores row 1's name and reopens the editor on the next row; model row 1 is roster row
    // 2.
    f.press(Qt::Key_Down);
    EXPECT_EQ(f.cell(NameColumn, 1), u"山田　太郎"_qs);
    EXPECT_EQ(f.view()->currentIndex().row(), 1);
    EXPECT_TRUE(f.view()->isEditingCell());
    f.type(u"髙橋"_qs);
    f.press(Qt::Key_Return);
    EXPECT_FALSE(f.view()->isEditingCell());
    EXPECT_EQ(f.cell(NameColumn, 2), u"髙橋"_qs);

    // Switching to grade 2 saves grade 1 and shows grade 2's blank slots.
    f.gradeButton(2)->click();
    EXPECT_EQ(f.session.EditGrade, 2);
    EXPECT_EQ(f.cell(NumberColumn, 1), u"-9"_qs);
    // The session is pointed back at grade 1's file so that recordOnDisk reads what the switch
    // wrote.
    f.session.EditGrade = 1;
    BuildScorePath(f.session);
    const StudentRecord first = f.recordOnDisk(1);
    // ClassNo is indexed by grade, so [1] is the number given for grade 1.
    EXPECT_EQ(first.ClassNo[1], 101);
    EXPECT_EQ(first.Sex, Boy);
    EXPECT_EQ(first.Name, ShortString<20>::padded(cp932::bytesOf("山田　太郎")));
    EXPECT_EQ(f.recordOnDisk(2).Name, ShortString<20>::padded(cp932::bytesOf("髙橋")));
}

TEST(RosterWindow, PaletteFollowsTheSexColumnAndMovesASingleRowDown)
{
    Form f;
    f.open();
    f.select(SexColumn, 1);
    SexPalette *palette = f.form->palette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    palette->boyButton->click();
    EXPECT_EQ(f.cell(SexColumn, 1), u"男"_qs);
    // A single-cell mark moves the cursor down one row, to model row 1, roster row 2.
    EXPECT_EQ(f.view()->currentIndex().row(), 1);
    palette->girlButton->click();
    EXPECT_EQ(f.cell(SexColumn, 2), u"女"_qs);

    // Several rows: all marked, the selection stays.
    f.view()->setCurrentIndex(f.view()->model()->index(3, SexColumn));
    f.view()->selectionModel()->select(QItemSelection(f.view()->model()->index(3, SexColumn),
                                                      f.view()->model()->index(5, SexColumn)),
                                       QItemSelectionModel::ClearAndSelect);
    palette->girlButton->click();
    for (int row = 4; row <= 6; ++row)
        EXPECT_EQ(f.cell(SexColumn, row), u"女"_qs);
    EXPECT_EQ(f.table().selection(), (GridRect{SexColumn, 4, SexColumn, 6}));
    palette->transferButton->click();
    // The transfer button turns row 5's 女, inside the selection, into 転女.
    EXPECT_EQ(f.cell(SexColumn, 5), u"転女"_qs);

    f.select(NameColumn, 1);
    EXPECT_FALSE(palette->isVisible());
}

TEST(RosterWindow, InitialiseAsksAndStartsTheGradeAfresh)
{
    Form f;
    f.numberAllSlots();
    f.addStudent(1, 0, "山田", {70});
    f.writeFile(-1);
    f.open();
    ClassSetting offered;
    // The chooser stands in for the class-setting dialog. It records the preset it is handed and
    // returns it unchanged.
    f.form->setClassSettingChooser([&offered](int, const ClassSetting &preset) {
        offered = preset;
        return std::optional<ClassSetting>(preset);
    });
    // No leaves the grade untouched.
    f.prompter.answers.enqueue(Prompter::Answer::No);
    f.form->initialiseRoster();
    EXPECT_EQ(f.cell(NameColumn, 1), u"山田"_qs);
    EXPECT_EQ(f.prompter.questions.last(),
              u"2007年度  第１学年のデータを消去して、初期化してもいいですか？"_qs);

    // Yes blanks the grade on screen and on disk, score included, and numbers become offerable
    // again. The preset offered does not let the class size be changed.
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->initialiseRoster();
    EXPECT_EQ(f.cell(NameColumn, 1), QString());
    EXPECT_EQ(f.cell(NumberColumn, 1), u"-9"_qs);
    EXPECT_TRUE(f.form->numberFillButton->isEnabled());
    EXPECT_FALSE(offered.classMaxEditable);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][1], -9);
}

TEST(RosterWindow, GradeThreeNeverOffersClassChange)
{
    Form f;
    f.session.EditGrade = 3;
    BuildScorePath(f.session);
    // Grade 3 gets one numbered student, so the fill is off too.
    f.student(1).ClassNo[3] = 101;
    f.writeFile(-1);
    f.open();
    EXPECT_FALSE(f.form->classChangeButton->isEnabled());
    EXPECT_FALSE(f.form->numberFillButton->isEnabled());
    f.session.EditGrade = 3;
    f.gradeButton(2)->click();
    // Grade 2's blank file offers the fill again after the switch.
    EXPECT_TRUE(f.form->numberFillButton->isEnabled());
}

TEST(RosterWindow, ClosingSavesWritesTheRosterTextAndRemembersTheWindow)
{
    Form f;
    f.open();
    f.table().setCell(NumberColumn, 1, u"101"_qs);
    f.table().setCell(SexColumn, 1, u"女"_qs);
    f.table().setCell(NameColumn, 1, u"花子"_qs);
    f.form->close();
    EXPECT_EQ(f.recordOnDisk(1).ClassNo[1], 101);
    // In the roster text the 女 row carries "*" while the row 2 slot left blank is written as
    // "-9,,,".
    EXPECT_TRUE(
        f.dir.read(u"2007)1_名簿.dat"_qs).startsWith(cp932::bytesOf("101,*,花子,\r\n-9,,,\r\n")));
    EXPECT_NE(f.session.RosterHeight, -1);
}

TEST(TeacherNamesDialog, NamesSurviveTabSwitchesAndGoToClassDat)
{
    Form f;
    // Class counts are indexed by grade, with index 0 unused. Tab index 1 holds grade 2, whose
    // names are read back as TeacherName[2].
    f.session.ClassCount = {0, 2, 3, 1};
    TeacherNamesDialog dialog(f.session, f.prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.teacherGrid->rowCount(), 3);
    dialog.gradeTabs->setCurrentIndex(1);
    EXPECT_EQ(dialog.teacherGrid->item(2, 0)->text(), u"３組"_qs);
    dialog.teacherGrid->item(0, 1)->setText(u"髙田①"_qs);
    dialog.teacherGrid->item(2, 1)->setText(u"佐藤"_qs);
    // Switching tabs away and back keeps the names typed on grade 2's tab.
    dialog.gradeTabs->setCurrentIndex(0);
    EXPECT_EQ(dialog.teacherGrid->item(0, 1)->text(), QString());
    dialog.gradeTabs->setCurrentIndex(1);
    EXPECT_EQ(dialog.teacherGrid->item(0, 1)->text(), u"髙田①"_qs);
    dialog.closeButton->click();

    // A fresh session on the same data path reads the class data back from disk, not from the
    // dialog's session.
    Session reread;
    reread.DataPath = f.session.DataPath;
    ASSERT_TRUE(ReadClassData(reread, 2007));
    EXPECT_EQ(reread.TeacherName[2][1], cp932::bytesOf("髙田①"));
    EXPECT_EQ(reread.TeacherName[2][3], cp932::bytesOf("佐藤"));
}

// Pictures for scripts/screenshots.sh; the test command leaves them out.
TEST(RosterScreenshots, EditorPaletteAndDialogs)
{
    // Without the variable the test is skipped, so an ordinary run writes no images.
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    const QDir folder(qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR"));
    QDir().mkpath(folder.path());
    Form f;
    f.open();
    // The dialog is pictured before OK fills the numbers the editor picture then shows.
    whenModal<NumberFillDialog>([&folder](NumberFillDialog *dialog) {
        QTest::qWait(200);
        EXPECT_TRUE(dialog->grab().save(folder.filePath(u"number-fill.png"_qs)));
        dialog->okButton->click();
    });
    f.form->numberFillButton->click();
    f.table().setCell(NameColumn, 1, u"山田　太郎"_qs);
    f.table().setCell(KanaColumn, 1, u"やまだ　たろう"_qs);
    f.table().setCell(NameColumn, 3, u"髙橋　花子"_qs);
    f.table().setCell(KanaColumn, 3, u"たかはし　はなこ"_qs);
    f.select(SexColumn, 2);
    QTest::qWait(200);
    EXPECT_TRUE(f.form->grab().save(folder.filePath(u"roster-editor.png"_qs)));
    EXPECT_TRUE(f.form->palette()->grab().save(folder.filePath(u"sex-palette.png"_qs)));
    // The whole screen shows the palette standing beside the editor.
    EXPECT_TRUE(
        f.form->screen()->grabWindow(0).save(folder.filePath(u"roster-with-palette.png"_qs)));
    TeacherNamesDialog teachers(f.session, f.prompter);
    teachers.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&teachers));
    QTest::qWait(200);
    EXPECT_TRUE(teachers.grab().save(folder.filePath(u"teacher-names.png"_qs)));
}

TEST(RosterWindow, TheMainMenuOpensItAndGetsItBackOnClose)
{
    TempDir dir;
    Session session;
    // A real year is created with the default class setting so the main menu has something to
    // open.
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.LoginCode = 4321;
    ScriptedPrompter prompter;
    ASSERT_TRUE(CreateYear(session, prompter, 2007, ClassSetting{}));
    MainWindow menu(session, prompter);
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QString title;
    int rows = 0;
    // The handler switches to grade 2 and closes, so the menu must take back the grade the roster
    // left.
    whenModal<RosterWindow>([&](RosterWindow *form) {
        title = form->windowTitle();
        rows = form->grid()->model()->rowCount();
        form->gradeButtons->button(2)->click();
        form->close();
    });
    QTest::mouseClick(menu.rosterButton, Qt::LeftButton);
    // The menu's caption shows the grade the roster left the program in.
    EXPECT_TRUE(menu.windowTitle().endsWith(u"2007年度２年"_qs))
        << menu.windowTitle().toStdString();
    EXPECT_EQ(title, u"生徒名簿　管理 【2007年度】"_qs);
    EXPECT_EQ(rows, session.slotCount());
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.transcript().toStdString();
    EXPECT_TRUE(menu.isVisible());
    // Leaving grade 1 wrote its roster text.
    EXPECT_TRUE(dir.exists(u"2007)1_名簿.dat"_qs));
    menu.hide();
}

TEST(RosterWindow, PrintOffersOnePagePerClassAllSelected)
{
    Form f;
    f.open();
    const auto choosePrint = [] {
        whenModal<printing::PrintWayDialog>(
            [](printing::PrintWayDialog *way) { way->printButton->click(); });
    };
    choosePrint();
    // Which branch runs depends on whether the machine has a printer.
    if (!printing::CurrentPrinter().hasPrinter()) {
        // Without a printer the same question as every print, then one file dialog.
        f.prompter.answers.enqueue(Prompter::Answer::Yes);
        f.prompter.paths.enqueue(f.dir.path(u"roster.pdf"_qs));
        f.form->printRoster();
        // Without a printer there is one question, answered Yes, then one file dialog for the PDF.
        EXPECT_EQ(f.prompter.questions, QStringList{printing::NoPrinterQuestion()});
        EXPECT_EQ(f.prompter.saveFolders.size(), 1);
        EXPECT_TRUE(f.dir.read(u"roster.pdf"_qs).startsWith("%PDF"));
        return;
    }
    int first = 0, last = 0;
    bool all = false;
    // The print dialog is read and then rejected, so nothing is printed. With two classes it
    // offers pages 1 to 2, all selected.
    whenModal<QPrintDialog>([&](QPrintDialog *dialog) {
        first = dialog->minPage();
        last = dialog->maxPage();
        all = dialog->printRange() == QAbstractPrintDialog::AllPages;
        dialog->reject();
    });
    f.form->printRoster();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_TRUE(all);
}

TEST(RosterWindow, PdfOfTheRosterAsksOnceAndNamesTheFile)
{
    Form f;
    f.open();
    const QString path = f.dir.path(u"meibo.pdf"_qs);
    // The queued path answers the one save dialog. No question is asked on the PDF route, and a
    // single message names the saved file.
    f.prompter.paths.enqueue(path);
    whenModal<printing::PrintWayDialog>(
        [](printing::PrintWayDialog *way) { way->pdfButton->click(); });
    f.form->printRoster();
    ASSERT_EQ(f.prompter.saveFolders.size(), 1);
    EXPECT_TRUE(f.prompter.saveFolders[0].endsWith(u"年_名簿.pdf"_qs))
        << f.prompter.saveFolders[0].toStdString();
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_EQ(f.prompter.messages, QStringList{printing::PdfSavedMessage(path)});
    EXPECT_TRUE(f.dir.read(u"meibo.pdf"_qs).startsWith("%PDF"));
}

TEST(NumberFillDialog, ContinuousModeAndBackFollowTheRules)
{
    // With 40 slots per class, the first range defaults to 1–20 and the second to 31–50.
    NumberFillDialog dialog(40, 3);
    EXPECT_EQ(dialog.end1Box->value(), 20);
    EXPECT_EQ(dialog.start2Box->value(), 31);
    EXPECT_EQ(dialog.end2Box->value(), 50);
    EXPECT_EQ(dialog.lastClassBox->value(), 3);
    EXPECT_EQ(dialog.lastClassBox->maximum(), 3);

    dialog.continuousButton->click();
    EXPECT_FALSE(dialog.start2Box->isEnabled());
    EXPECT_FALSE(dialog.range2Girl->isEnabled());
    EXPECT_EQ(dialog.end1Box->value(), 40);
    EXPECT_TRUE(dialog.range1None->isChecked());
    // The continuous range keeps 40 numbers, so starting at 5 ends at 44.
    dialog.start1Box->setValue(5);
    EXPECT_EQ(dialog.end1Box->value(), 44);

    dialog.separateButton->click();
    EXPECT_TRUE(dialog.start2Box->isEnabled());
    EXPECT_EQ((std::array{dialog.start1Box->value(), dialog.end1Box->value(),
                          dialog.start2Box->value(), dialog.end2Box->value()}),
              (std::array{1, 20, 31, 50}));
    // The two ranges keep 40 numbers between them: 1–15 holds 15, so the second grows to 31–55 to
    // hold 25.
    dialog.end1Box->setValue(15);
    EXPECT_EQ(dialog.end2Box->value(), 55);
    dialog.firstClassBox->setValue(2);
    // The last class cannot go below the first, so 1 is raised to 2.
    dialog.lastClassBox->setValue(1);
    EXPECT_EQ(dialog.lastClassBox->value(), 2);
    dialog.range1Girl->click();
    dialog.okButton->click();
    const NumberFillSettings s = dialog.settings();
    EXPECT_EQ(s.sex1, u"女"_qs);
    EXPECT_EQ(s.end2, 55);
    EXPECT_EQ(s.firstClass, 2);
}

TEST(RosterWindow, OpeningAnotherYearSavesFirstAndShowsTheNewYear)
{
    Form f;
    f.open();
    f.table().setCell(NumberColumn, 1, u"101"_qs);
    f.table().setCell(NameColumn, 1, u"山田"_qs);
    f.table().setCell(SexColumn, 1, u"男"_qs);
    bool chooserRan = false;
    // The chooser replaces the year dialog. It checks the old year was already saved, then builds
    // an empty 2008 grade file.
    f.form->setSchoolYearChooser([&](QWidget *) {
        chooserRan = true;
        // The year dialog has already found the year's files.
        EXPECT_EQ(f.recordOnDisk(1).Name, ShortString<20>::padded(cp932::bytesOf("山田")));
        EXPECT_TRUE(f.dir.read(u"2007)1_名簿.dat"_qs).startsWith(cp932::bytesOf("101,,山田,")));
        f.session.EditYear = 2008;
        BuildScorePath(f.session);
        // The session's students are swapped for empty records only while the 2008 file is
        // written, then put back.
        std::vector<StudentRecord> sheet = f.session.Students;
        f.session.Students.assign(sheet.size(), StudentRecord::empty());
        f.writeFile(-1); // an empty grade in the new year
        f.session.Students = sheet;
        return true;
    });
    f.form->openButton->click();
    EXPECT_TRUE(chooserRan);
    EXPECT_EQ(f.form->windowTitle(), u"生徒名簿　管理 【2008年度】"_qs);
    EXPECT_EQ(f.cell(NameColumn, 1), QString());

    // Double-click opens the editor; F2 closes it again.
    f.select(KanaColumn, 2);
    const QRect cellRect = f.view()->visualRect(f.view()->model()->index(1, KanaColumn));
    // The double-click is aimed at the centre of row 2's kana cell, in viewport coordinates.
    QTest::mouseDClick(f.view()->viewport(), Qt::LeftButton, {}, cellRect.center());
    EXPECT_TRUE(f.view()->isEditingCell());
    f.press(Qt::Key_F2);
    EXPECT_FALSE(f.view()->isEditingCell());
}
