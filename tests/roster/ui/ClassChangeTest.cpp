// クラス替え driven through the real roster editor: the first press, typing the new
// classes, the second press with the assignment dialog and its error list, and next
// year's roster as karuten-cli reads it back.
#include "roster/ui/RosterWindow.h"

#include "data/GradeLock.h"
#include "data/ScoreFile.h"
#include "roster/RosterTable.h"
#include "roster/ui/ClassAssignmentDialog.h"
#include "roster/ui/ErrorListDialog.h"
#include "roster/ui/RosterGridView.h"
#include "scores/ScoreEntryFixture.h"
#include "support/ModalDriver.h"

#include <QButtonGroup>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using entryfixture::Grade;
using namespace roster;

namespace {

// Grade 1 of 2007: two classes of four, seven students (one transferred out) and an
// empty slot; next year's class setting keeps two classes of four.
struct ChangeForm : Grade
{
    // Owns the editor under test; it is created in open() only after the constructor has written
    // the grade file, so the window reads these students.
    std::unique_ptr<RosterWindow> form;
    // Counts how often the window asks for next year's class setting, so a test can check that one
    // press of the button asks once.
    int chooserCalls = 0;

    // Two classes of four give eight slots: seven are filled below and slot 8 stays empty.
    ChangeForm() : Grade(2, 4)
    {
        // Sex code 10 is given only to 小野, the student the finished class change reports as
        // transferred out (number 203).
        const struct
        {
            int sex;
            const char *name;
            const char *kana;
        } students[] = {{0, "田中", "たなか"}, {0, "伊藤", "いとう"}, {1, "佐藤", "さとう"},
                        {1, "阿部", "あべ"},   {0, "上田", "うえだ"}, {1, "木村", "きむら"},
                        {10, "小野", "おの"}};
        // Slots are numbered from 1, so the seven students take slots 1 to 7.
        int slot = 1;
        for (const auto &s : students) {
            addStudent(slot, s.sex, s.name);
            // The reading is stored as CP932 bytes padded to the 40-byte field, as the roster file
            // holds it.
            student(slot).Kana = ShortString<40>::padded(cp932::bytesOf(s.kana));
            ++slot;
        }
        // Numbers the slots in order within each class, so 田中 to 阿部 get 101 to 104 and 上田, 木村 and
        // 小野 get 201 to 203, the old numbers the CLI dump reports later.
        numberAllSlots();
        // The grade must be on disk before open(), because the window loads it from the session's
        // data folder.
        writeFile(-1);
    }

    void open()
    {
        // Builds the window on the fixture's session and prompter, so queued answers take the
        // place of message boxes.
        form = std::make_unique<RosterWindow>(session, prompter);
        // Replaces the class-setting dialog: it checks that the year asked about is the next one,
        // 2008, and keeps the preset with four students per class.
        form->setClassSettingChooser([this](int year, const ClassSetting &preset) {
            ++chooserCalls;
            EXPECT_EQ(year, 2008);
            ClassSetting chosen = preset;
            chosen.classMax = 4;
            return std::optional<ClassSetting>(chosen);
        });
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // Key clicks from typeKey go to the grid, so the grid needs focus before any typing.
        form->grid()->setFocus();
    }
    GridModel &table() const { return form->editor().table(); }
    void typeKey(Qt::Key key) { QTest::keyClick(form->grid(), key); }
    void select(int column, int row)
    {
        // Test rows count from 1 and model rows from 0, hence row - 1.
        form->grid()->setCurrentIndex(form->grid()->model()->index(row - 1, column));
        // Lets the view handle the change of current index before the next key arrives.
        QCoreApplication::processEvents();
    }
    // Types the new class of each student row, starting at row 1.
    void typeClasses(const QString &digits)
    {
        // Each digit is typed into the new-class cell of the current row, and the editor moves
        // down one row after it, so "21" fills rows 1 and 2.
        select(NewClassColumn, 1);
        for (QChar d : digits)
            typeKey(Qt::Key(Qt::Key_0 + d.digitValue()));
    }
    // Every file of the data folder's year folder, by path.
    std::map<QString, QByteArray> yearFiles(const QString &year) const
    {
        std::map<QString, QByteArray> files;
        // Walks the year folder and every folder under it, so grade folders and class.dat are all
        // compared.
        QDirIterator it(dir.path(year), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The lock exists only while a window is open, so a snapshot taken before open() would
            // not match one taken later unless lock files are skipped.
            if (GradeLock::isLockFile(path))
                continue; // the open window's lock, not data
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            files[path] = f.readAll();
        }
        return files;
    }
    // The score file that the first press creates for next year's grade 2; tests compare its bytes
    // to show that a refused assignment leaves it untouched.
    const QString nextFile = QStringLiteral("2008年/2年/2007)2_素点.dat");
};

} // namespace

TEST(ClassChangeWindow, FirstPressPreparesNextYearAndTypingMovesDownTheStudents)
{
    ChangeForm f;
    f.open();
    // The width is recorded so the test can show that change mode widens the window and that an
    // abort does not.
    const int normalWidth = f.form->width();
    ASSERT_TRUE(f.form->classChangeButton->isEnabled());

    // Declining the warning must leave everything as it was: no change mode, no extra column, no
    // 2008 folder.
    f.prompter.answers.enqueue(Prompter::Answer::Abort);
    f.form->classChangeButton->click();
    EXPECT_EQ(f.prompter.questions.value(0),
              QStringLiteral("2008年度　第2学年のデータを新規作成します。\n\n"
                             "もし、以前のデータがあれば消去してしまいます。\n\n"
                             "新しい成績データを作成し、クラス分けを続けますか？"));
    EXPECT_FALSE(f.form->inClassChange());
    EXPECT_EQ(f.table().columnCount(), 4);
    EXPECT_EQ(f.form->width(), normalWidth);
    EXPECT_FALSE(f.dir.exists(u"2008年"_qs));

    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    // The chooser runs once, after the answer Yes.
    EXPECT_EQ(f.chooserCalls, 1);
    EXPECT_EQ(f.form->classChangeButton->text(), u"実行"_qs);
    EXPECT_EQ(f.table().cell(NewClassColumn, 0), u"新組"_qs);
    EXPECT_GT(f.form->width(), normalWidth);
    EXPECT_FALSE(f.form->gradeButtons->button(2)->isEnabled());
    // Eight records, from two classes of four, of 350 bytes each plus 12 more bytes.
    EXPECT_EQ(f.dir.read(f.nextFile).size(), 8 * 350 + 12);
    EXPECT_TRUE(f.dir.exists(u"2008年/class.dat"_qs));
    // The session is back in the current year with its sheet.
    EXPECT_EQ(f.session.EditYear, 2007);
    EXPECT_EQ(f.session.EditGrade, 1);
    // The first 6 bytes are the three CP932 characters of たなか, so slot 1 still holds this year's
    // data after next year's files were made.
    EXPECT_EQ(f.session.Students[1].Kana.toByteArray().left(6), cp932::bytesOf("たなか"));

    // Letters are swallowed; a digit above the class count clears; slot 8 is empty, so
    // the entry of row 7 stays on row 7.
    f.typeClasses(u"2"_qs);
    // Typing 2 on row 1 moved the cursor to row 2.
    EXPECT_EQ(f.table().currentRow(), 2);
    f.typeKey(Qt::Key_A);
    f.typeKey(Qt::Key_3);
    EXPECT_EQ(f.table().cell(NewClassColumn, 2), QString());
    EXPECT_EQ(f.table().currentRow(), 2);
    f.select(NewClassColumn, 7);
    f.typeKey(Qt::Key_1);
    EXPECT_EQ(f.table().currentRow(), 7);
    EXPECT_EQ(f.table().cell(NewClassColumn, 1), u"2"_qs);
    EXPECT_EQ(f.table().cell(NewClassColumn, 7), u"1"_qs);
}

TEST(ClassChangeWindow, MissingReadingsAndNewClassesAreNamed)
{
    ChangeForm f;
    // Two spaces count as a missing reading for 佐藤 in slot 3.
    f.student(3).Kana = ShortString<40>::padded(QByteArray("  "));
    // Rewrites the file so the window opens with the blank reading.
    f.writeFile(-1);
    f.open();
    // No answer is queued, because the missing reading stops the press before any question is
    // asked.
    f.form->classChangeButton->click();
    EXPECT_EQ(f.prompter.messages.last(), u"ふりがなの入力されていない生徒がいます。"_qs);
    // The cursor is put on the blank reading so the teacher can type it at once.
    EXPECT_EQ((std::pair{f.table().currentColumn(), f.table().currentRow()}),
              (std::pair{KanaColumn, 3}));
    EXPECT_FALSE(f.form->inClassChange());

    f.select(KanaColumn, 3);
    // The reading is filled through the model, and the next press then gets as far as the
    // question.
    f.table().setCell(KanaColumn, 3, u"さとう"_qs);
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    // Only rows 1 and 2 get a class, so the second press stops at row 3, the first row without
    // one.
    f.typeClasses(u"21"_qs);
    f.form->classChangeButton->click();
    EXPECT_EQ(f.prompter.messages.last(), u"新クラスが入力されていません。"_qs);
    EXPECT_EQ(f.table().currentRow(), 3);
    EXPECT_TRUE(f.form->inClassChange());
}

TEST(ClassChangeWindow, ErrorsAreListedAndTheDialogStaysOpen)
{
    ChangeForm f;
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    // Snapshot of the empty file, so the test can show that OK with errors writes nothing.
    const QByteArray emptyNext = f.dir.read(f.nextFile);
    // Five into class 1 of four: no plan fits (three boys alone are met by the
    // proposed plan).
    f.typeClasses(u"1111122"_qs);

    QString listed;
    QString caption;
    bool stillOpen = false;
    QStringList tabs;
    // The handler is registered before the click that opens the dialog; the inner handler waits
    // for the error list that OK opens.
    whenModal<ClassAssignmentDialog>([&](ClassAssignmentDialog *d) {
        for (int i = 0; i < d->classTabs->count(); ++i)
            tabs << d->classTabs->tabText(i);
        whenModal<ErrorListDialog>([&](ErrorListDialog *e) {
            caption = e->windowTitle();
            listed = e->errorText->toPlainText();
            e->closeButton->click();
        });
        // OK with errors shows the list and then leaves the assignment dialog visible.
        d->okButton->click();
        stillOpen = d->isVisible();
        // Cancel closes the dialog, yet the window stays in change mode.
        d->cancelButton->click();
    });
    f.form->classChangeButton->click();
    EXPECT_EQ(tabs, (QStringList{u"１ 組"_qs, u"２ 組"_qs}));
    EXPECT_EQ(caption, u"エラーメッセージ"_qs);
    EXPECT_EQ(listed, u"１ 組が定員オーバー"_qs);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(f.form->inClassChange());
    EXPECT_EQ(f.dir.read(f.nextFile), emptyNext);
    EXPECT_EQ(f.session.EditYear, 2007);
}

TEST(ClassChangeWindow, AnAssignmentWritesNextYearAndLeavesThisYearAlone)
{
    ChangeForm f;
    // Taken before the window exists, so the comparison below also shows that this year's files
    // are the same after the assignment.
    const auto before = f.yearFiles(u"2007年"_qs);
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    // Rows 1 to 7 go to classes 2, 1, 1, 2, 1, 2 and 2, giving class 1 two boys and a girl and
    // class 2 a boy, two girls and the transferred 小野.
    f.typeClasses(u"2112122"_qs);

    whenModal<ClassAssignmentDialog>([](ClassAssignmentDialog *d) { d->okButton->click(); });
    f.form->classChangeButton->click();
    EXPECT_FALSE(f.form->inClassChange());
    EXPECT_EQ(f.form->classChangeButton->text(), u"クラス替え"_qs);
    EXPECT_EQ(f.table().columnCount(), 4);
    EXPECT_TRUE(f.form->gradeButtons->button(2)->isEnabled());
    EXPECT_EQ(f.session.EditYear, 2007);
    EXPECT_EQ(f.yearFiles(u"2007年"_qs), before);
    EXPECT_EQ(f.prompter.questions.last(),
              u"2008年度 2年の名簿を作りました。\n転出の生徒（番号 203）は移していません。"
              u"\n\n新しい名簿を開きますか？"_qs);

    QProcess cli;
    // KARUTEN_CLI_PATH is set when the test is built; dump prints the grade's roster as JSON.
    cli.start(QStringLiteral(KARUTEN_CLI_PATH), {u"dump"_qs, u"--data"_qs, f.dir.path(),
                                                 u"--year"_qs, u"2008"_qs, u"--grade"_qs, u"2"_qs});
    // Up to 60 seconds for the CLI process to finish.
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QJsonArray students =
        QJsonDocument::fromJson(cli.readAllStandardOutput()).object()[u"students"].toArray();
    // Class 1 takes いとう and うえだ as 101 and 102, sorted by reading, and さとう as 111; slot 112 stays
    // empty at -9. Class 2 takes たなか as 201, leaves 202 empty and gives あべ 211 and きむら 212.
    QStringList rows;
    for (const QJsonValue &s : students) {
        const QJsonObject o = s.toObject();
        // In the dump, classNo holds the old number at index 0 and next year's number at index 1.
        const QJsonArray codes = o[u"classNo"].toArray();
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(codes[1].toInt())
                    .arg(o[u"sex"].toInt())
                    .arg(o[u"kana"].toString().trimmed())
                    .arg(codes[0].toInt());
    }
    // Boys from 1, girls from 11, each by reading; the transferred boy stays behind.
    EXPECT_EQ(rows, (QStringList{u"101 0 いとう 102"_qs, u"102 0 うえだ 201"_qs,
                                 u"111 1 さとう 103"_qs, u"112 -9  -9"_qs, u"201 0 たなか 101"_qs,
                                 u"202 -9  -9"_qs, u"211 1 あべ 104"_qs, u"212 1 きむら 202"_qs}));

    // After closing, this year's files are compared again, now with no lock file in the folder.
    f.form->close();
    EXPECT_EQ(f.yearFiles(u"2007年"_qs), before);
}

TEST(ClassChangeWindow, EachTabKeepsItsPlanAndTheFirstCopiesToAll)
{
    ChangeForm f;
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    f.typeClasses(u"2112122"_qs);
    ClassPlans plans;
    bool sameShownOnSecond = true;
    whenModal<ClassAssignmentDialog>([&](ClassAssignmentDialog *d) {
        // Sets class 1's tab to continuous numbering with range 1 for girls.
        d->continuousButton->click();
        d->range1Girl->click();
        // The button that copies one plan to all is shown only on the first tab, so it is hidden
        // on class 2's tab.
        d->classTabs->setCurrentIndex(1);
        sameShownOnSecond = d->sameForAllButton->isVisible();
        // With end1 at 1, range 2 starts at 11 and holds the other three, 11 to 13.
        d->end1Box->setValue(1); // range 1 of class 2: 1–1, range 2 takes the other three
        d->range2Boy->click();   // range 1 becomes the girls'
        d->classTabs->setCurrentIndex(0);
        // The plans are read before the copy, so each tab's own settings can be checked.
        plans = d->plans();
        d->sameForAllButton->click();
        // Plans are indexed by class number from 1, and after the copy class 2's plan equals class
        // 1's.
        EXPECT_EQ(d->plans()[2], d->plans()[1]);
        d->cancelButton->click();
    });
    f.form->classChangeButton->click();
    EXPECT_FALSE(sameShownOnSecond);
    EXPECT_EQ(plans[1].mode, ClassPlan::Continuous);
    // With the clicks above, sex code 2 is the girls' range and 1 the boys'.
    EXPECT_EQ((std::array{plans[1].start1, plans[1].end1, plans[1].sex1}), (std::array{1, 4, 2}));
    EXPECT_EQ((std::array{plans[2].start1, plans[2].end1, plans[2].start2, plans[2].end2}),
              (std::array{1, 1, 11, 13}));
    EXPECT_EQ((std::array{plans[2].sex1, plans[2].sex2}), (std::array{2, 1}));
    EXPECT_TRUE(f.form->inClassChange());
}

TEST(ClassChangeWindow, APlanWithNumbersAbove99IsRefusedInTheDialog)
{
    ChangeForm f;
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    const QByteArray emptyNext = f.dir.read(f.nextFile);
    f.typeClasses(u"2112122"_qs);
    bool stillOpen = false;
    int shownEnd2 = 0;
    whenModal<ClassAssignmentDialog>([&](ClassAssignmentDialog *d) {
        // Range 1 keeps one place, so range 2 must take the other three, starting at 99.
        d->end1Box->setValue(1);
        d->start2Box->setValue(99); // range 2 needs 99..101
        shownEnd2 = d->end2Box->value();
        // OK is refused because number 101 is above 99, and the dialog stays open with nothing
        // written.
        d->okButton->click();
        stillOpen = d->isVisible();
        d->cancelButton->click();
    });
    f.form->classChangeButton->click();
    EXPECT_EQ(shownEnd2, 101);
    EXPECT_EQ(f.prompter.messages.last(),
              u"１ 組の番号が 1～99 に収まりません。番号の範囲を設定し直してください。"_qs);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(f.dir.read(f.nextFile), emptyNext);
}

// Pictures for scripts/screenshots.sh; the test command leaves them out.
TEST(ClassChangeScreenshots, ModeDialogAndErrorList)
{
    // Runs only when a folder for the pictures is given.
    if (qEnvironmentVariableIsEmpty("KARUTEN_SCREENSHOT_DIR"))
        GTEST_SKIP() << "KARUTEN_SCREENSHOT_DIR is not set";
    const QDir folder(qEnvironmentVariable("KARUTEN_SCREENSHOT_DIR"));
    QDir().mkpath(folder.path());
    ChangeForm f;
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    f.typeClasses(u"1112122"_qs);
    // Gives the window time to paint before it is grabbed.
    QTest::qWait(200);
    EXPECT_TRUE(f.form->grab().save(folder.filePath(u"class-change-mode.png"_qs)));
    whenModal<ClassAssignmentDialog>([&folder](ClassAssignmentDialog *d) {
        QTest::qWait(200);
        EXPECT_TRUE(d->grab().save(folder.filePath(u"class-assignment.png"_qs)));
        d->classTabs->setCurrentIndex(1);
        d->continuousButton->click();
        QTest::qWait(100);
        EXPECT_TRUE(d->grab().save(folder.filePath(u"class-assignment-tab2.png"_qs)));
        whenModal<ErrorListDialog>([&folder](ErrorListDialog *e) {
            QTest::qWait(200);
            EXPECT_TRUE(e->grab().save(folder.filePath(u"error-list.png"_qs)));
            e->closeButton->click();
        });
        d->okButton->click();
        d->cancelButton->click();
    });
    f.form->classChangeButton->click();
}

TEST(ClassChangeWindow, TheNewGradeOpensWhenTheTeacherSaysSo)
{
    ChangeForm f;
    f.open();
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    ASSERT_TRUE(f.form->inClassChange());
    f.typeClasses(u"2112122"_qs);
    whenModal<ClassAssignmentDialog>([](ClassAssignmentDialog *d) { d->okButton->click(); });
    // This second Yes answers the question asked after the roster is made, whether to open the new
    // roster.
    f.prompter.answers.enqueue(Prompter::Answer::Yes);
    f.form->classChangeButton->click();
    EXPECT_EQ(f.session.EditYear, 2008);
    EXPECT_EQ(f.session.EditGrade, 2);
    EXPECT_TRUE(f.form->windowTitle().contains(u"2008年度"_qs));
    EXPECT_TRUE(f.form->gradeButtons->button(2)->isChecked());
    // The first row of the opened grade is いとう, number 101, as in the CLI dump.
    EXPECT_EQ(f.table().cell(NumberColumn, 1), u"101"_qs);
    EXPECT_EQ(f.table().cell(KanaColumn, 1), u"いとう"_qs);
}
