// Typed scores survive a session that ends without saving: each stored change goes to
// a journal beside the score file, which the next opening of the grade offers back.
#include "data/ScoreJournal.h"
#include "ScoreEntryFixture.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

// The restore question the tests expect once three unsaved cells are in the journal; typeAndCrash
// changes exactly three cells (1,1), (2,2) and (1,4), and the third is typed as 7 and then as 72.
const QString question =
    QStringLiteral("前回、保存されずに終了した入力が 3 件あります。復元しますか？");

// Students sit in slots 1, 2 and 4 with 50 in subjects 1 and 2 of test 1, and the file is written
// before anything is typed, so the bytes on disk are the state a journal is taken against.
struct Crash : Grade
{
    Crash()
    {
        // Numbers the empty slots as well, so the file on disk carries a class number in every
        // record, not only in the three student slots.
        numberAllSlots();
        for (int slot : {1, 2, 4})
            addStudent(slot, slot % 2, "生徒", {50, 50});
        // The default owner 4321 goes into the trailer, and it equals the fixture's LoginCode, so
        // the login may write this file and its typing is journalled.
        writeFile();
    }

    // Each call is a new opening of the grade on the shared session and prompter, which is the
    // moment a waiting journal is looked for and offered; the caller keeps the returned entry
    // alive for as long as it inspects the grid.
    std::unique_ptr<ScoreEntry> open()
    {
        auto entry = std::make_unique<ScoreEntry>(session, prompter);
        entry->prepare();
        entry->openGrade(ScoreEntry::OpenMoment::Creation);
        return entry;
    }

    // Types three scores (one cell twice) and ends without any save moment.
    void typeAndCrash()
    {
        // The cursor is set directly, as a mouse click would set it, so that each score lands in a
        // chosen cell whatever direction the advance would have taken.
        auto entry = open();
        entry->grid().setCurrent(columnOfSubject(1), 1);
        for (QChar ch : QStringLiteral("85"))
            entry->keyPress(ch);
        entry->grid().setCurrent(columnOfSubject(2), 2);
        for (QChar ch : QStringLiteral("-"))
            entry->keyPress(ch);
        // After the 7 the digit is pending and the cursor stays on the cell, so the 2 completes 72
        // in the same cell; the test below expects the cell to be counted once among the three
        // unsaved scores.
        entry->grid().setCurrent(columnOfSubject(1), 4);
        for (QChar ch : QStringLiteral("7"))
            entry->keyPress(ch);
        for (QChar ch : QStringLiteral("2"))
            entry->keyPress(ch);
        // The program dies here: the memory of the sheet is gone with it.
        for (auto &record : session.Students)
            record = StudentRecord::empty();
    }

    // The journal sits beside the score file; ReaderTakesWholeLinesOnly shows that s.dat gets
    // s.dat.journal.
    QString journalPath() const { return journal::pathFor(filePath()); }
    // Matches only names that continue past the journal's own name after a dot, so the live
    // journal is not counted and only a journal moved aside is.
    QStringList setAside() const
    {
        return QDir(session.GradePath)
            .entryList({QFileInfo(journalPath()).fileName() + QStringLiteral(".*")});
    }
};

TEST(ScoreJournal, TypedScoresComeBackAndAreWrittenAtTheNextSave)
{
    Crash c;
    // The file bytes before typing; comparing against them afterwards proves that keys alone never
    // write the score file.
    const QByteArray before = c.fileBytes();
    c.typeAndCrash();
    EXPECT_EQ(c.fileBytes(), before) << "nothing was saved";
    // An assert, because without a journal every later expectation in this test would fail for the
    // same single reason.
    ASSERT_TRUE(QFileInfo::exists(c.journalPath()));

    // The scripted prompter needs its answer queued before open(), since the question is asked
    // inside openGrade.
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    auto entry = c.open();
    EXPECT_EQ(c.prompter.questions, QStringList{question});
    EXPECT_EQ(entry->grid().cell(columnOfSubject(1), 1), QStringLiteral("85"));
    EXPECT_EQ(entry->grid().cell(columnOfSubject(2), 2), QStringLiteral("欠"));
    EXPECT_EQ(entry->grid().cell(columnOfSubject(1), 4), QStringLiteral("72"));
    // Restored scores count as unsaved because they are still only in the journal and the grid;
    // the count is 3, with the cell typed twice counting once.
    EXPECT_TRUE(entry->holdsUnsavedScores());
    EXPECT_EQ(entry->unsavedScores(), 3);

    // Closing writes the sheet: the absence shows as -1 on disk, as scoreOfText stores 欠, and the
    // journal is removed once the write has succeeded.
    entry->closeForm();
    EXPECT_EQ(c.recordOnDisk(1).Score[1][1], 85);
    EXPECT_EQ(c.recordOnDisk(2).Score[1][2], -1);
    EXPECT_EQ(c.recordOnDisk(4).Score[1][1], 72);
    EXPECT_FALSE(QFileInfo::exists(c.journalPath())) << "removed after the write";
}

TEST(ScoreJournal, NoSetsTheJournalAsideUnapplied)
{
    Crash c;
    c.typeAndCrash();
    // No keeps the file's own scores (50 in the grid) and moves the journal to a set-aside name
    // rather than deleting it.
    c.prompter.answers.enqueue(Prompter::Answer::No);
    auto entry = c.open();
    EXPECT_EQ(entry->grid().cell(columnOfSubject(1), 1), QStringLiteral("50"));
    EXPECT_FALSE(QFileInfo::exists(c.journalPath()));
    EXPECT_EQ(c.setAside().size(), 1);

    // Nothing is left at the journal path, so a second opening asks no question.
    c.prompter.questions.clear();
    entry = c.open();
    EXPECT_TRUE(c.prompter.questions.isEmpty()) << "asked once only";
}

TEST(ScoreJournal, JournalOfAFileChangedSinceIsSetAsideWithAMessage)
{
    Crash c;
    c.typeAndCrash();
    // Saved from elsewhere since, with one more student.
    for (int slot : {1, 2, 4})
        c.addStudent(slot, slot % 2, "生徒", {50, 50});
    // typeAndCrash wiped the records in memory, so slots 1, 2 and 4 are rebuilt before writeFile;
    // adding slot 5 makes the bytes on disk differ from those the journal was taken against.
    c.addStudent(5, 1, "転入生", {60});
    c.writeFile();
    auto entry = c.open();
    // A changed file is not offered: there is no question, one message explains it, the grid shows
    // the file's 50, and the journal is set aside.
    EXPECT_TRUE(c.prompter.questions.isEmpty());
    ASSERT_EQ(c.prompter.messages.size(), 1);
    EXPECT_TRUE(c.prompter.messages[0].contains(QStringLiteral("変更されている")));
    EXPECT_EQ(entry->grid().cell(columnOfSubject(1), 1), QStringLiteral("50"));
    EXPECT_EQ(c.setAside().size(), 1);
}

TEST(ScoreJournal, OnlyThePasswordThatMayWriteTheFileJournalsAndIsOffered)
{
    Crash c;
    c.typeAndCrash();
    // The owner is recorded in the journal itself, here the login's 4321.
    const auto written = journal::read(c.filePath());
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->owner, entryfixture::Owner);

    // Another teacher's password opens nothing and is offered nothing.
    c.session.LoginCode = 777;
    // Neither 777 nor 778 equals the recorded owner 4321, so this opening is neither offered the
    // journal nor allowed to remove it.
    c.session.LoginAltCode = 778;
    auto other = c.open();
    EXPECT_TRUE(c.prompter.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(c.journalPath())) << "kept for its owner";
    other.reset();

    // The supervisor sees the scores, but neither journals nor is offered.
    c.session.LoginCode = SupervisorCode;
    // The supervisor keeps 778 as its LoginAltCode from above, so only its LoginCode sets it
    // apart; its absence typed in subject 3 and the close leave the journal's entries exactly as
    // the owner wrote them.
    auto supervisor = c.open();
    EXPECT_TRUE(c.prompter.questions.isEmpty());
    supervisor->grid().setCurrent(columnOfSubject(3), 1);
    supervisor->keyPress(QLatin1Char('-'));
    supervisor->closeForm();
    EXPECT_EQ(journal::read(c.filePath())->entries, written->entries);

    // The owner gets it back.
    c.session.LoginCode = entryfixture::Owner;
    // LoginAltCode is still 778 here, so it is LoginCode alone that matches the owner again and
    // brings back the same question.
    c.prompter.answers.enqueue(Prompter::Answer::Yes);
    auto owner = c.open();
    EXPECT_EQ(c.prompter.questions, QStringList{question});
}

TEST(ScoreJournal, ReaderTakesWholeLinesOnly)
{
    TempDir dir;
    const QString scoreFile = dir.path(QStringLiteral("s.dat"));
    dir.write(QStringLiteral("s.dat"), "x");
    // Only the first two entry lines are taken; each of the others is dropped for its own reason,
    // and the last has no line break because the write was cut off.
    dir.write(QStringLiteral("s.dat.journal"), "karuten-journal 1 1 5 4321 -\n"
                                               "1 1 1 85\n"
                                               "1 2 3 -1\n"
                                               "16 1 1 5\n"    // no such test
                                               "1 1001 1 5\n"  // no such slot
                                               "1 1 1 99999\n" // not a stored score
                                               "garbage\n"
                                               "1 3 1 7"); // cut short by the crash
    const auto contents = journal::read(scoreFile);
    ASSERT_TRUE(contents.has_value());
    EXPECT_EQ(contents->owner, 4321);
    // Going by the comments on the rejected lines, the first field is the test and the second the
    // slot; 16, 1001, a score of 99999 beyond a 16-bit stored score, a line of garbage and a line
    // without its break all fall out.
    EXPECT_EQ(contents->entries, (QList<journal::Entry>{{1, 1, 1, 85}, {1, 2, 3, -1}}));

    // A wrong first line rejects the whole file, even though the line after it is a valid entry.
    dir.write(QStringLiteral("s.dat.journal"), "not a journal\n1 1 1 85\n");
    EXPECT_FALSE(journal::read(scoreFile).has_value());
}

} // namespace
