// The first press of クラス替え without a window: next year's files, the sheet that
// is kept as ".old", the class setting offered, and the typing of new classes.
#include "roster/ClassChange.h"

#include "data/ScoreFile.h"
#include "scores/ScoreEntryFixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

using entryfixture::Grade;
using namespace roster;

namespace {

// Next year's grade-2 score file, relative to the data folder, and the name it is kept under when
// moved aside.
const QString NextFile = QStringLiteral("2008年/2年/2007)2_素点.dat");
const QString NextOld = QStringLiteral("2008年/2年/2007)2_素点.old");

// Grade with one student in slot 1 written to its file. The chooser records the setting offered
// and answers with `classes` for grade 2 and ClassMax 4.
struct Start : Grade
{
    std::optional<ClassSetting> offered;
    int classes = 2;

    Start() : Grade(2, 4)
    {
        addStudent(1, 0, "田中");
        writeFile(-1);
    }
    ClassSettingChooser chooser()
    {
        return [this](int, const ClassSetting &preset) {
            offered = preset;
            ClassSetting chosen = preset;
            chosen.counts[2] = classes;
            chosen.classMax = 4;
            return std::optional<ClassSetting>(chosen);
        };
    }
};

} // namespace

TEST(ClassChangeStart, PreparesNextYearAndKeepsTheSessionAsItWas)
{
    Start s;
    // Encoded before the change, so the session's record can be shown to come back byte for byte.
    const QByteArray sheet = scorefile::encodeRecord(s.session.Students[1]);
    s.session.SheetFile = s.filePath();
    ClassChange change(s.session, s.prompter);
    // Answers the confirmation asked by start; every successful start below queues one.
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    ASSERT_TRUE(change.start(s.chooser()));
    // class.dat of 2008 was missing: the new grade offers the old grade's count.
    ASSERT_TRUE(s.offered);
    EXPECT_EQ(s.offered->counts[2], 2);
    EXPECT_EQ(s.offered->countEditable, (std::array{false, false, true, false}));
    EXPECT_TRUE(s.offered->classMaxEditable);
    EXPECT_EQ(s.dir.read(NextFile).size(), 8 * 350 + 12);
    EXPECT_TRUE(s.dir.read(u"2008年/class.dat"_qs).contains("ClassMax=4"));
    EXPECT_FALSE(s.dir.exists(NextOld));
    EXPECT_EQ(s.session.EditYear, 2007);
    EXPECT_EQ(s.session.EditGrade, 1);
    EXPECT_EQ(scorefile::encodeRecord(s.session.Students[1]), sheet);
    EXPECT_EQ(s.session.SheetFile, s.filePath());
    EXPECT_EQ(change.savedCodes()[0], (std::array<std::int16_t, 2>{101, -9}));
    // The new year is a change of this run: the exit backup keeps it.
    EXPECT_TRUE(s.session.ScoreChanged);
}

TEST(ClassChangeStart, OnlyASheetWithStudentsIsKeptAsOld)
{
    Start s;
    // The current grade's file, which holds a student, stands in for a next-year sheet worth
    // keeping.
    const QByteArray withStudent = s.dir.read(s.filePath().mid(s.dir.slashed().size()));
    s.dir.write(NextFile, withStudent);
    s.dir.write(NextOld, "older");
    ClassChange change(s.session, s.prompter);
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    ASSERT_TRUE(change.start(s.chooser()));
    EXPECT_EQ(s.dir.read(NextOld), withStudent);

    // A second run finds an empty sheet: the kept one stays.
    change.finish();
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    ASSERT_TRUE(change.start(s.chooser()));
    EXPECT_EQ(s.dir.read(NextOld), withStudent);
}

TEST(ClassChangeStart, AbortCreatesNothing)
{
    Start s;
    ClassChange change(s.session, s.prompter);
    // Abort at the confirmation: no 2008 folder and no change flagged for the exit backup.
    s.prompter.answers.enqueue(Prompter::Answer::Abort);
    EXPECT_FALSE(change.start(s.chooser()));
    EXPECT_FALSE(change.active());
    EXPECT_FALSE(s.dir.exists(u"2008年"_qs));
    EXPECT_FALSE(s.session.ScoreChanged);
}

// With 2 classes, one digit finishes the cell; with 12, "1" waits for a second digit, "05" becomes
// 5, and a number above the count clears the cell and stays.
TEST(ClassChangeTyping, DigitCountFollowsTheNewClassCount)
{
    struct Case
    {
        int classes;
        QString typed;
        QString cell;
        bool moveOn;
    };
    const Case cases[] = {
        {2, u"2"_qs, u"2"_qs, true},    {2, u"3"_qs, u""_qs, false},
        {2, u"0"_qs, u"0"_qs, true},    {12, u"1"_qs, u"1"_qs, false},
        {12, u"12"_qs, u"12"_qs, true}, {12, u"13"_qs, u""_qs, false},
        {12, u"05"_qs, u"5"_qs, true},
    };
    for (const Case &c : cases) {
        Start s;
        s.classes = c.classes;
        ClassChange change(s.session, s.prompter);
        s.prompter.answers.enqueue(Prompter::Answer::Yes);
        ASSERT_TRUE(change.start(s.chooser()));
        // The cell starts at "9" and not under way, so the first digit replaces it instead of
        // appending.
        NewClassEntry entry{u"9"_qs, false, false};
        for (QChar d : c.typed)
            entry = change.typeDigit(entry.text, d, entry.underWay);
        EXPECT_EQ(entry.text, c.cell) << c.classes << " " << c.typed.toStdString();
        EXPECT_EQ(entry.moveOn, c.moveOn) << c.classes << " " << c.typed.toStdString();
    }
}

TEST(ClassChangeStart, ASupervisorCreatesNothingAndLosesNothing)
{
    Start s;
    const QByteArray withStudent = s.dir.read(s.filePath().mid(s.dir.slashed().size()));
    s.dir.write(NextFile, withStudent);
    // Under the supervisor code, start refuses before touching files: next year's sheet keeps its
    // student and no .old appears.
    s.session.LoginCode = SupervisorCode;
    ClassChange change(s.session, s.prompter);
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    EXPECT_FALSE(change.start(s.chooser()));
    EXPECT_EQ(s.dir.read(NextFile), withStudent);
    EXPECT_FALSE(s.dir.exists(NextOld));
}

// Next year's grade open on another computer: its file is never moved aside under the
// teacher working on it.
TEST(ClassChangeStart, AGradeOpenOnAnotherComputerIsNotReplaced)
{
    Start s;
    const QByteArray theirs = s.dir.read(s.filePath().mid(s.dir.slashed().size()));
    s.dir.write(NextFile, theirs);
    // The lock names another user and computer, stamped with the current time; start refuses, and
    // its message names them.
    s.dir.write(NextFile + QStringLiteral(".lock"),
                "4242\nkaruten\nPC-12\n\n\nkaruten-user:suzuki\nkaruten-since:" +
                    QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n");
    ClassChange change(s.session, s.prompter);
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    EXPECT_FALSE(change.start(s.chooser()));
    ASSERT_FALSE(s.prompter.messages.isEmpty());
    EXPECT_TRUE(s.prompter.messages.last().startsWith(
        QStringLiteral("2008年度 第2学年のデータは、suzuki（PC-12）が ")))
        << s.prompter.messages.last().toStdString();
    EXPECT_TRUE(s.prompter.messages.last().endsWith(
        QStringLiteral("使用が終わってからクラス替えをしてください。")));
    EXPECT_EQ(s.dir.read(NextFile), theirs);
    EXPECT_FALSE(s.dir.exists(NextOld));
}

TEST(ClassChangeStart, ClassMaxIsLockedWhileNextYearsOtherGradesHoldFiles)
{
    Start s;
    // Only the grade that is replaced: ClassMax may still change.
    s.dir.write(NextFile, "x");
    ClassChange change(s.session, s.prompter);
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    ASSERT_TRUE(change.start(s.chooser()));
    EXPECT_TRUE(s.offered->classMaxEditable);

    change.finish();
    // Once another 2008 grade holds a file, ClassMax is offered locked, and even a chooser that
    // returns 9 leaves class.dat at 4.
    s.dir.write(u"2008年/3年/2006)3_素点.dat"_qs, "x");
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    ClassChange again(s.session, s.prompter);
    ASSERT_TRUE(again.start([&s](int, const ClassSetting &preset) {
        s.offered = preset;
        ClassSetting chosen = preset;
        chosen.classMax = 9; // what a dialog that ignored the lock would give
        return std::optional<ClassSetting>(chosen);
    }));
    EXPECT_FALSE(s.offered->classMaxEditable);
    EXPECT_TRUE(s.dir.read(u"2008年/class.dat"_qs).contains("ClassMax=4"));
}
