// The score entry form driven as a teacher drives it: keys and clicks on the real
// form under the offscreen platform, questions answered by the scripted prompter.
#include "scores/ui/ScoreEntryWindow.h"
#include "data/GradeLock.h"
#include "data/YearFiles.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntryFixture.h"
#include "scores/ui/GridTableModel.h"
#include "scores/ui/ScoreGridView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// Three classes of four slots; slots 3, 7 and 12 are empty.
struct Form : Grade
{
    // Holds the window between open() calls and stays empty until open() runs, so every helper
    // below that reaches through form needs open() first. Resetting it destroys the window without
    // closing it, which the crash test uses to lose typing that was never stored.
    std::unique_ptr<ScoreEntryWindow> form;

    // The owner code goes to writeFile. Tests pass -1 for a file nobody owns yet and 1111 for a
    // file of another teacher. They then compare the owner bytes that a later write puts on disk.
    explicit Form(int owner = entryfixture::Owner)
    {
        numberAllSlots();
        // Each student gets three scores for subjects 1 to 3: the slot, 50 plus the slot, and -1,
        // which the form shows as 欠. Slot 2 thus reads 2, 52, 欠, as the clipboard test copies it.
        // Nine students with three scores each give the 27 filled of 81 in the status line test.
        for (int slot : {1, 2, 4, 5, 6, 8, 9, 10, 11})
            addStudent(slot, slot % 2, "生徒", {slot, 50 + slot, -1});
        writeFile(owner);
    }

    // The sheet attributes set in the session reach the form through sheet.dat. The
    // main menu opens the form modal.
    void open(Qt::WindowModality modality = Qt::NonModal)
    {
        // Tests therefore set session fields such as UntestedMark, TestLock or LoginCode before
        // calling open(), so that this write carries them.
        WriteSheetData(session, prompter);
        form = std::make_unique<ScoreEntryWindow>(session, prompter);
        form->setWindowModality(modality);
        form->show();
        // The pixel helpers grab what is painted, so the window must be exposed before any colour
        // is read.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Keys sent to the form itself, such as F2, Delete and Ctrl+F, rely on the grid holding
        // the focus from the start.
        view()->setFocus();
    }
    ScoreGridView *view() const { return form->grid(); }
    QTabBar *tabs() const { return form->findChild<QTabBar *>(QStringLiteral("testTabs")); }
    GridModel &grid() const { return form->entry().grid(); }
    // Subjects are counted from 1 and mapped to grid columns. Rows are counted from 1 as well,
    // which is why cellColour subtracts one for the view's model index.
    QString cell(int subject, int row) const { return grid().cell(columnOfSubject(subject), row); }
    void goTo(int subject, int row) { grid().setCurrent(columnOfSubject(subject), row); }
    // Returns the cursor as (subject, row), so tests can compare it with std::make_pair.
    std::pair<int, int> at() const
    {
        return {scorecells::subjectOfColumn(grid().currentColumn()), grid().currentRow()};
    }
    // Each UTF-8 character becomes one key click, so "75" is two separate digit presses on the
    // grid.
    void type(const char *keys) { QTest::keyClicks(view(), QString::fromUtf8(keys)); }
    // Matches the visible menu text, including the & mnemonic. When nothing matches, it records a
    // test failure and returns nullptr.
    QAction *action(const QString &text) const
    {
        for (QAction *a : form->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // Takes a grid column, not a subject number. The pixel is sampled 2 px inside the cell's
    // top-left corner so that it lands inside the cell rather than on the line at its edge.
    QColor cellColour(int column, int row) const
    {
        const QRect rect = view()->visualRect(view()->gridModel()->index(row - 1, column));
        return view()->viewport()->grab().toImage().pixelColor(rect.topLeft() + QPoint(2, 2));
    }
    // Samples 2 px into the section from its left edge and 2 px down from the top of the header,
    // in the header's own coordinates.
    QColor headerColour(int column) const
    {
        QHeaderView *header = view()->horizontalHeader();
        return header->grab().toImage().pixelColor(header->sectionViewportPosition(column) + 2, 2);
    }
};

} // namespace

// Starting at subject 4 on row 1, each case types into the next subject across: "75" stays 75,
// "05" drops its leading zero, "-" is an absence and ".." gives 100. After every case the cursor
// must be exactly one subject to the right on the same row.
TEST(ScoreEntryWindow, TwoDigitEntryAndAdvance)
{
    Form f;
    f.open();
    struct Case
    {
        const char *keys;
        const char *text;
    };
    const Case cases[] = {{"75", "75"}, {"05", "5"}, {"-", "欠"}, {"..", "100"}};
    f.goTo(4, 1);
    for (const Case &c : cases) {
        const auto before = f.at();
        f.type(c.keys);
        EXPECT_EQ(f.cell(before.first, before.second), QString::fromUtf8(c.text)) << c.keys;
        EXPECT_EQ(f.at(), std::make_pair(before.first + 1, before.second)) << c.keys;
    }
}

// Where the cursor goes: ScoreEntryTest. Here the keys and the colours of the form.
TEST(ScoreEntryWindow, F2SwitchesToVerticalEntry)
{
    Form f;
    f.open();
    // F2 turns EntryDirection off, so two digits typed at row 10 move the cursor down to row 11
    // instead of across.
    QTest::keyClick(f.form.get(), Qt::Key_F2);
    EXPECT_FALSE(f.session.EntryDirection);
    f.goTo(1, 10);
    f.type("70");
    EXPECT_EQ(f.at(), std::make_pair(1, 11));
}

TEST(ScoreEntryWindow, UntestedSubjectIsGrey)
{
    Form f;
    // The mark at [1][1] must grey subject 1's column while subject 2's column keeps its normal
    // colour.
    f.session.UntestedMark[1][1] = NotTestedMark();
    f.open();
    f.goTo(9, 2); // away from the cells looked at
    EXPECT_EQ(f.cellColour(columnOfSubject(1), 1), QColor(128, 128, 128));
    EXPECT_NE(f.cellColour(columnOfSubject(2), 1), QColor(128, 128, 128));
}

TEST(ScoreEntryWindow, LockedTestBeepsAndKeepsEverything)
{
    Form f;
    // TestLock is indexed by test number: [1] locks the first test, the one the form opens on.
    f.session.TestLock[1] = "lock";
    f.open();
    // A locked test shows its subject headers in magenta; column 0 is not a subject column and
    // keeps its colour.
    EXPECT_EQ(f.headerColour(columnOfSubject(1)), QColor(Qt::magenta));
    EXPECT_NE(f.headerColour(0), QColor(Qt::magenta));
    f.goTo(1, 1);
    // A digit, Tab, Delete and the absence button are each refused with a beep, which gives at
    // least four beeps. No dialog appears, the cell keeps 1 and the cursor does not move.
    f.type("7");
    QTest::keyClick(f.view(), Qt::Key_Tab);
    QTest::keyClick(f.form.get(), Qt::Key_Delete);
    f.form->findChild<QToolButton *>(u"absentButton"_qs)->click();
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    EXPECT_EQ(f.at(), std::make_pair(1, 1));
    EXPECT_GE(f.prompter.beeps, 4);
    EXPECT_TRUE(f.prompter.shown.isEmpty());

    // Another test is not locked: its tab can be chosen and typed into.
    f.tabs()->setCurrentIndex(1);
    EXPECT_EQ(f.session.TestNo, 2);
    EXPECT_NE(f.headerColour(columnOfSubject(1)), QColor(Qt::magenta));
    f.goTo(1, 1);
    f.type("42");
    EXPECT_EQ(f.cell(1, 1), u"42"_qs);
}

TEST(ScoreEntryWindow, TestSwitchWritesOnlyAChangedSheet)
{
    Form f;
    f.open();
    // A tab switch with nothing changed must leave the file byte for byte as it was and
    // ScoreChanged false.
    const QByteArray untouched = f.fileBytes();
    f.tabs()->setCurrentIndex(1);
    EXPECT_FALSE(f.session.ScoreChanged);
    EXPECT_EQ(f.fileBytes(), untouched);

    f.tabs()->setCurrentIndex(0);
    f.goTo(1, 1);
    f.type("75");
    f.goTo(3, 2);
    // setCell writes the grid directly, bypassing the key handling, so 欠 and the out-of-range 150
    // reach the store as they are.
    f.grid().setCell(columnOfSubject(3), 2, u"欠"_qs);
    f.grid().setCell(columnOfSubject(4), 2, u"150"_qs);
    f.tabs()->setCurrentIndex(2);
    EXPECT_TRUE(f.session.ScoreChanged);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][1], 75);
    EXPECT_EQ(f.recordOnDisk(2).Score[1][3], -1);
    EXPECT_EQ(f.recordOnDisk(2).Score[1][4], 150);
    // The write also fills the 12-byte trailer: the owner code followed by eight 0xFF bytes.
    EXPECT_EQ(f.trailerOnDisk(), QByteArray("4321") + QByteArray(8, '\xFF'));

    // Back on the test: "欠" shows again, a stored 150 shows blank.
    f.tabs()->setCurrentIndex(0);
    EXPECT_EQ(f.cell(3, 2), u"欠"_qs);
    EXPECT_EQ(f.cell(4, 2), QString());
}

TEST(ScoreEntryWindow, HiddenScoresRefuseTheTabChange)
{
    // Another owner's file brings up the password message and shows blank scores. The tab change
    // is then refused, typing only beeps, and closing leaves the file untouched.
    Form f(1111); // another teacher's file
    f.open();
    EXPECT_EQ(f.prompter.messages, QStringList{u"パスワードが一致しません。"_qs});
    EXPECT_EQ(f.cell(1, 1), QString());
    f.tabs()->setCurrentIndex(3);
    EXPECT_EQ(f.tabs()->currentIndex(), 0);
    EXPECT_EQ(f.session.TestNo, 1);
    f.type("5");
    EXPECT_EQ(f.cell(1, 1), QString());
    EXPECT_GE(f.prompter.beeps, 2);
    const QByteArray before = f.fileBytes();
    f.form->close();
    EXPECT_EQ(f.fileBytes(), before);
}

TEST(ScoreEntryWindow, SupervisorSeesScoresAndWritesNothing)
{
    Form f;
    // The supervisor code shows the stored scores but refuses typing. Neither a tab switch nor
    // closing writes the file.
    f.session.LoginCode = SupervisorCode;
    f.open();
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    EXPECT_EQ(f.cell(3, 1), u"欠"_qs);
    const QByteArray before = f.fileBytes();
    f.goTo(1, 1);
    f.type("99");
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    EXPECT_GE(f.prompter.beeps, 2);
    f.tabs()->setCurrentIndex(1);
    f.form->close();
    EXPECT_EQ(f.fileBytes(), before);
}

TEST(ScoreEntryWindow, UnownedFileAsksAndTheNextWriteStoresTheOwner)
{
    Form f(-1);
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.open();
    EXPECT_EQ(f.prompter.questions,
              QStringList{u"　　　素点入力 【2007年度】   第1学年\n\n"
                          u"この成績データはあなたのパスワードでしか開けなくなります\n\n"
                          u"　　　　　　よろしいですか？"_qs});
    // Ownership is not written when the question is answered: the trailer stays all 0xFF until the
    // first score write.
    EXPECT_EQ(f.trailerOnDisk(), QByteArray(12, '\xFF'));
    f.goTo(2, 1);
    f.type("88");
    f.tabs()->setCurrentIndex(1);
    // The tab switch stores the typed 88, and with it the owner code in the trailer.
    EXPECT_EQ(f.trailerOnDisk(), QByteArray("4321") + QByteArray(8, '\xFF'));
    EXPECT_EQ(f.recordOnDisk(1).Score[1][2], 88);
}

TEST(ScoreEntryWindow, UnownedFileRefusedStaysHidden)
{
    Form f(-1);
    // Refusing ownership keeps the scores hidden, and closing writes nothing.
    f.prompter.answers.enqueue(Prompter::Answer::Abort);
    f.open();
    EXPECT_TRUE(f.form->entry().scoresHidden());
    EXPECT_EQ(f.cell(1, 1), QString());
    const QByteArray before = f.fileBytes();
    f.form->close();
    EXPECT_EQ(f.fileBytes(), before);
}

TEST(ScoreEntryWindow, HeaderClicksSelectColumns)
{
    Form f;
    f.open();
    QHeaderView *header = f.view()->horizontalHeader();
    // Returns the middle of a section in header viewport coordinates, which is where a mouse click
    // is delivered.
    auto centre = [header](int column) {
        return QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                      header->height() / 2);
    };
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre(columnOfSubject(2)));
    // Subject 2 sits in grid column 4. A header click selects that column over all 12 rows,
    // including the empty slots.
    EXPECT_EQ(f.grid().selection(), (GridRect{4, 1, 4, 12}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      centre(columnOfSubject(6)));
    // Shift-click extends the selection to subject 6, which is column 8. That gives 5 columns by
    // 12 rows, or 60 selected indexes in the view.
    EXPECT_EQ(f.grid().selection(), (GridRect{4, 1, 8, 12}));
    EXPECT_EQ(f.view()->selectionModel()->selectedIndexes().size(), 5 * 12);
}

TEST(ScoreEntryWindow, CopyAndPasteThroughTheClipboard)
{
    Form f;
    f.open();
    f.grid().setSelection({columnOfSubject(1), 1, columnOfSubject(3), 2});
    QTest::keyClick(f.view(), Qt::Key_C, Qt::ControlModifier);
    // Cells are separated by tabs and rows end in CR LF, the last row included.
    EXPECT_EQ(QApplication::clipboard()->text(), u"1\t51\t欠\r\n2\t52\t欠\r\n"_qs);

    f.goTo(4, 5);
    // Pasting at subject 4, row 5 fills a 3 by 2 block, so the block's far corner, 欠, lands at
    // subject 6, row 6.
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.cell(4, 5), u"1"_qs);
    EXPECT_EQ(f.cell(6, 6), u"欠"_qs);

    QApplication::clipboard()->setText(u"70\t80\r\n90"_qs); // the last line has no CR
    f.goTo(1, 8);
    QTest::keyClick(f.view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(f.cell(1, 8), u"70"_qs);
    EXPECT_EQ(f.cell(2, 8), u"80"_qs);
    EXPECT_EQ(f.cell(1, 9), u"9"_qs);
}

TEST(ScoreEntryWindow, FindTheLastRowByNumber)
{
    Form f;
    f.open();
    // Ctrl+F opens the dialog as a child of the form named findDialog, which findChild then
    // locates.
    QTest::keyClick(f.form.get(), Qt::Key_F, Qt::ControlModifier);
    auto *find = f.form->findChild<QDialog *>(u"findDialog"_qs);
    ASSERT_NE(find, nullptr);
    find->findChild<QLineEdit *>()->setText(u"304"_qs);
    find->findChild<QPushButton *>()->click();
    // Row 12 is the fourth slot of the third class. With row 1 numbered 101, as the status line
    // shows, row 12 is 304. The cursor goes to subject 1 on that row, even though the slot is
    // empty.
    EXPECT_EQ(f.at(), std::make_pair(1, 12));
}

TEST(ScoreEntryWindow, SearchThatFindsNothingGivesTheKeyboardBackToTheSearchBox)
{
    Form f;
    f.open();
    QTest::keyClick(f.form.get(), Qt::Key_F, Qt::ControlModifier);
    auto *find = f.form->findChild<QDialog *>(u"findDialog"_qs);
    ASSERT_NE(find, nullptr);
    auto *text = find->findChild<QLineEdit *>();
    // 999 matches no row, so the search ends in a message rather than a cursor move.
    text->setText(u"999"_qs);
    // Closing the message box hands the focus back to the form's grid.
    f.form->activateWindow();
    f.view()->setFocus();
    find->findChild<QPushButton *>()->click();
    EXPECT_FALSE(f.prompter.messages.isEmpty());
    QApplication::processEvents();
    // Once the message is gone, the keyboard must be back in the search text and not on the grid.
    EXPECT_TRUE(text->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), u"12"_qs);
    // The 12 typed after the failed search went to the search box, so the grid cell keeps its 1.
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
}

TEST(ScoreEntryWindow, ClosingSavesScoresAndGeometry)
{
    Form f;
    f.open();
    f.goTo(5, 4);
    f.type("64");
    // The close button stores the typed 64, records the window height in EntryHeight and writes
    // sheet.dat.
    f.form->findChild<QToolButton *>(u"closeButton"_qs)->click();
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(f.recordOnDisk(4).Score[1][5], 64);
    EXPECT_EQ(f.session.EntryHeight, f.form->height());
    EXPECT_TRUE(QFileInfo::exists(f.session.GradePath + u"sheet.dat"_qs));
}

TEST(ScoreEntryWindow, QuietSavesTheWindowOpenedModalButWaitsForItsOwnDialogs)
{
    Form f;
    f.open(Qt::ApplicationModal);
    auto *quiet = f.form->findChild<QTimer *>(u"quietSaveTimer"_qs);
    ASSERT_NE(quiet, nullptr);
    // A 1 ms interval lets the test fire the quiet save on demand instead of waiting for the
    // form's own delay.
    quiet->setInterval(1);
    const std::int16_t stored = f.recordOnDisk(4).Score[1][5];
    f.goTo(5, 4);
    f.type("64");
    // A modal dialog owned by the form stands in for one of its questions. While it is open, a
    // quiet save must store nothing.
    QDialog question(f.form.get());
    question.setModal(true);
    question.show();
    quiet->start();
    QTest::qWait(20);
    EXPECT_EQ(f.recordOnDisk(4).Score[1][5], stored) << "saved under an open question";

    question.close();
    // With the dialog closed, the restarted timer stores the 64 and leaves no unsaved scores.
    quiet->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.recordOnDisk(4).Score[1][5] == 64; }));
    EXPECT_EQ(f.form->entry().unsavedScores(), 0);
}

TEST(ScoreEntryWindow, GradeSwitchSavesAndOpensTheOtherGrade)
{
    Form f;
    f.open();
    f.goTo(1, 1);
    f.type("33");
    f.prompter.answers.enqueue(Prompter::Answer::Abort); // grade 2 has no file yet
    // Switching grade stores grade 1's typing first, then retitles the form and shows grade 2's
    // empty grid, names included.
    f.form->findChild<QToolButton *>(u"grade_2"_qs)->click();
    EXPECT_EQ(f.session.EditGrade, 2);
    EXPECT_EQ(f.form->windowTitle(), u"素点入力 【2007年度】   第2学年"_qs);
    EXPECT_EQ(f.cell(1, 1), QString());
    EXPECT_EQ(f.grid().cell(scorecells::NameColumn, 1).trimmed(), QString());
    // Points the session back at grade 1 and rebuilds its score path before reading the stored
    // record.
    f.session.EditGrade = 1;
    BuildScorePath(f.session);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][1], 33);
}

TEST(ScoreEntryWindow, DeleteFillButtonsAndReload)
{
    Form f;
    f.open();
    f.goTo(2, 1);
    QTest::keyClick(f.view(), Qt::Key_Delete); // blanks, then the release advances
    EXPECT_EQ(f.cell(2, 1), QString());
    EXPECT_EQ(f.at(), std::make_pair(3, 1));

    // The fill buttons act on the whole selection, subjects 4 and 5 on rows 1 and 2, not just on
    // the cursor cell.
    f.grid().setSelection({columnOfSubject(4), 1, columnOfSubject(5), 2});
    f.form->findChild<QToolButton *>(u"hundredButton"_qs)->click();
    EXPECT_EQ(f.cell(5, 2), u"100"_qs);
    f.form->findChild<QToolButton *>(u"absentButton"_qs)->click();
    EXPECT_EQ(f.cell(4, 1), u"欠"_qs);

    // "素点読み直し" asks before it drops everything typed since the last store; No
    // (the default) keeps the typing.
    const QString question = u"入力中の素点を破棄して、ファイルから読み直しますか？"_qs;
    // After the No answer, safeQuestions holds the question once and the typed 欠 survives.
    f.prompter.answers.enqueue(Prompter::Answer::No);
    f.action(u"素点読み直し(&U)"_qs)->trigger();
    EXPECT_EQ(f.prompter.safeQuestions, QStringList{question});
    EXPECT_EQ(f.cell(4, 1), u"欠"_qs);
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.action(u"素点読み直し(&U)"_qs)->trigger();
    // Yes drops all typing since the last store: the deleted 51 comes back, and subject 4, never
    // stored for slot 1, goes blank.
    EXPECT_EQ(f.cell(2, 1), u"51"_qs);
    EXPECT_EQ(f.cell(4, 1), QString());
    // Nothing typed since: it reads again without a question.
    f.action(u"素点読み直し(&U)"_qs)->trigger();
    // Only the two reloads that had typing to lose asked, so the list of questions holds the same
    // text twice.
    EXPECT_EQ(f.prompter.questions, (QStringList{question, question}));
}

TEST(ScoreEntryWindow, StatusLineShowsTheCursorTheCountAndTheLock)
{
    Form f;
    // Locks test 2, so the status line gains its lock note only after the switch to that test.
    f.session.TestLock[2] = "lock";
    f.open();
    auto *status = f.form->findChild<QLabel *>(u"statusLine"_qs);
    ASSERT_NE(status, nullptr);
    f.goTo(2, 1);
    QApplication::processEvents();
    // Nine students, nine subjects; test 1 holds three scores each.
    EXPECT_EQ(status->text(), u"番号 101　生徒　社会　　入力済み 27／81　　保存済み"_qs);
    f.goTo(4, 1);
    f.type("8");
    // A single digit waits for its second. It already counts as filled, 28 of 81, and as one
    // unsaved score.
    EXPECT_TRUE(f.form->entry().pendingDigit());
    EXPECT_EQ(status->text(), u"番号 101　生徒　理科　　入力済み 28／81　　未保存 1 件"_qs);
    f.type("0");
    // The 0 completes 80. Ctrl+PageDown then stores it and opens test 2, which has no scores,
    // shows saved and is locked.
    QTest::keyClick(f.view(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.session.TestNo, 2);
    EXPECT_TRUE(status->text().endsWith(u"入力済み 0／81　　保存済み　　ロック中"_qs))
        << status->text().toStdString();
}

TEST(ScoreEntryWindow, StatusLineKeepsItsSizeAndShowsACutTextWholeAsItsTooltip)
{
    Form f;
    f.open();
    auto *status = f.form->findChild<QLabel *>(u"statusLine"_qs);
    ASSERT_NE(status, nullptr);
    // The label's and the window's sizes are taken before any long text, to check that neither
    // grows.
    const QSize size = status->size();
    const QSize window = f.form->size();
    // Sends the label a tooltip help event at a point inside it and returns whatever tooltip is
    // then showing.
    const auto tooltipAt = [status] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), status->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(status, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    EXPECT_EQ(tooltipAt(), QString()) << "a text that fits has no tooltip";

    // 120 wide characters cannot fit, so the label keeps its size, cuts the text and offers it
    // whole as the tooltip.
    const QString wide = QString(120, u'長');
    status->setText(wide);
    QApplication::processEvents();
    EXPECT_EQ(status->size(), size);
    EXPECT_EQ(f.form->size(), window);
    EXPECT_EQ(status->text(), wide);
    EXPECT_EQ(tooltipAt(), wide);

    f.goTo(2, 1);
    // Typing rewrites the status line with a text that fits, so the tooltip raised next must go
    // away.
    f.type("8");
    QApplication::processEvents();
    EXPECT_EQ(status->size(), size);
    EXPECT_TRUE(status->text().startsWith(u"番号 101"_qs)) << status->text().toStdString();
    tooltipAt();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        << "the whole text shows: the tooltip goes";
}

TEST(ScoreEntryWindow, TestsSwitchByKeysAndByTheListWithTheSaveRules)
{
    Form f;
    f.open();
    auto *list = f.form->findChild<QComboBox *>(u"testList"_qs);
    ASSERT_NE(list, nullptr);
    // The list offers all 15 tests, matching the index 14 chosen at the end.
    EXPECT_EQ(list->count(), 15);
    f.goTo(5, 1);
    f.type("77");
    // Ctrl+PageDown moves to the next tab and stores the 77 on the way.
    QTest::keyClick(f.view(), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(f.tabs()->currentIndex(), 1);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][5], 77);
    // Ctrl+Tab also steps to the next test, here from 2 to 3.
    QTest::keyClick(f.view(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f.session.TestNo, 3);
    QTest::keyClick(f.view(), Qt::Key_PageUp, Qt::ControlModifier);
    QTest::keyClick(f.view(), Qt::Key_PageUp, Qt::ControlModifier);
    // Three steps back from test 3 reach test 1, and the third step cannot go further back.
    QTest::keyClick(f.view(), Qt::Key_PageUp, Qt::ControlModifier); // stays on the first
    EXPECT_EQ(f.session.TestNo, 1);
    EXPECT_EQ(f.cell(5, 1), u"77"_qs);
    // Emitting activated as a user choice would. The tab bar and the list must then both follow to
    // test 15.
    list->activated(14);
    EXPECT_EQ(f.session.TestNo, 15);
    EXPECT_EQ(f.tabs()->currentIndex(), 14);
    EXPECT_EQ(list->currentIndex(), 14);
}

TEST(ScoreEntryWindow, UnreadableFileAsksNoOwnerQuestionAndShowsAnEmptyHiddenSheet)
{
    Form f(-1);
    QFile file(f.filePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The appended bytes break the file's layout, so it fails to read before any ownership is
    // looked at.
    file.write("broken tail that is no trailer at all, longer than fourteen bytes");
    file.close();
    const QByteArray before = f.fileBytes();
    f.open();
    // An unreadable file asks no owner question, even though it is unowned. It hides names and
    // sexes as well as scores, puts the error in the status line and is never written.
    EXPECT_TRUE(f.prompter.questions.isEmpty());
    EXPECT_EQ(f.prompter.messages, QStringList{u"成績ファイルの形式が正しくありません。"_qs});
    EXPECT_TRUE(f.form->entry().scoresHidden());
    EXPECT_EQ(f.grid().cell(scorecells::NameColumn, 1).trimmed(), QString());
    EXPECT_EQ(f.grid().cell(scorecells::SexColumn, 1).trimmed(), QString());
    auto *status = f.form->findChild<QLabel *>(u"statusLine"_qs);
    EXPECT_EQ(status->text(), u"表示できません（成績ファイルの形式が正しくありません。）"_qs);
    f.form->close();
    EXPECT_EQ(f.fileBytes(), before);
}

TEST(ScoreEntryWindow, ReloadKeepsAnOwnershipNotYetWritten)
{
    Form f(-1);
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.open();
    // Ctrl+Z reloads the file. The ownership accepted at opening must survive even though it is
    // not yet on disk.
    QTest::keyClick(f.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(f.session.FileCode, entryfixture::Owner);
    EXPECT_FALSE(f.form->entry().scoresHidden());
    EXPECT_EQ(f.cell(1, 1), u"1"_qs);
    f.goTo(1, 1);
    f.type("90");
    f.form->close();
    // The close after typing writes both the score and the owner code.
    EXPECT_EQ(f.trailerOnDisk(), QByteArray("4321") + QByteArray(8, '\xFF'));
}

TEST(ScoreEntryWindow, ScoresTypedBeforeACrashAreOfferedBackOnTheNextOpening)
{
    Form f;
    f.open();
    const QByteArray saved = f.fileBytes();
    f.goTo(5, 4);
    f.type("64");
    f.goTo(6, 1);
    f.type("-");
    // The program dies: no save moment, and the window never closes.
    f.form.reset();
    // Typing without a save leaves the file as it was before the form opened.
    EXPECT_EQ(f.fileBytes(), saved);

    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.open();
    EXPECT_EQ(f.prompter.questions,
              QStringList{u"前回、保存されずに終了した入力が 2 件あります。復元しますか？"_qs});
    EXPECT_EQ(f.cell(5, 4), u"64"_qs);
    EXPECT_EQ(f.cell(6, 1), u"欠"_qs);
    f.form->findChild<QToolButton *>(u"closeButton"_qs)->click();
    EXPECT_EQ(f.recordOnDisk(4).Score[1][5], 64);
    EXPECT_EQ(f.recordOnDisk(1).Score[1][6], -1);
}

TEST(ScoreEntryWindow, GradeHeldByAnotherProgramOpensReadOnlyAndWritesNothing)
{
    Form f;
    ScriptedPrompter holderPrompter;
    GradeLock holder; // the other teacher's program
    // A second GradeLock in the same process holds the grade file, so the form finds it taken.
    ASSERT_TRUE(holder.acquire(f.filePath(), holderPrompter));
    const QByteArray bytes = f.fileBytes();

    f.open();
    // sheet.dat is read after opening so the test can check that nothing later rewrites it.
    QFile sheetFile(SheetDataPath(f.session));
    ASSERT_TRUE(sheetFile.open(QIODevice::ReadOnly));
    const QByteArray sheet = sheetFile.readAll();
    sheetFile.close();
    ASSERT_EQ(f.prompter.messages.size(), 1);
    EXPECT_TRUE(f.prompter.messages[0].endsWith(u"読み取り専用で開きます。"_qs));
    auto *status = f.form->findChild<QLabel *>(u"statusLine"_qs);
    f.goTo(4, 1);
    QApplication::processEvents();
    // The holder's name comes from GradeLock::currentUser, as both locks run under the same user
    // here.
    EXPECT_TRUE(
        status->text().endsWith(u"読み取り専用（%1が使用中）"_qs.arg(GradeLock::currentUser())))
        << status->text().toStdString();
    // A screenshot is saved only when this environment variable names a folder.
    const QString folder = qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(f.form->grab().save(QDir(folder).filePath(u"read_only_grade.png"_qs)));
    }

    // Read-only refuses typing. The test switch and the close write neither the score file nor
    // sheet.dat, and the other program's lock file is left in place.
    f.type("80");
    EXPECT_EQ(f.cell(4, 1), QString());
    QTest::keyClick(f.view(), Qt::Key_PageDown, Qt::ControlModifier);
    f.form->close();
    EXPECT_EQ(f.fileBytes(), bytes);
    ASSERT_TRUE(sheetFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(sheetFile.readAll(), sheet);
    EXPECT_TRUE(QFileInfo::exists(GradeLock::pathFor(f.filePath()))) << "still the other's";
}
