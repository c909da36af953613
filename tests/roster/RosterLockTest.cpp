// The roster takes the same lock as score entry: a second program sees the roster
// read-only and writes nothing. Only the owner's password writes the grade's file.
#include "roster/RosterEditor.h"
#include "roster/RosterFields.h"

#include "data/GradeLock.h"
#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "roster/RosterTable.h"
#include "scores/ScoreEntryFixture.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace roster;

namespace {

// Returns an empty array when the file cannot be opened, so the checks below compare whole file
// contents, and a file that is missing both times also compares equal.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// One editor holds the grade's lock. A second editor on a copy of the session loads read-only and
// is refused every write. Once the first releases, the lock file is gone and a third editor writes
// again.
TEST(RosterLock, SecondEditorIsReadOnlyUntilTheFirstCloses)
{
    TempDir dir;
    Session session;
    session.ProgramDir = session.DataPath = session.BackPath = dir.slashed();
    session.LoginCode = 4321;
    ScriptedPrompter prompter;
    ClassSetting setting;
    // counts is indexed by grade, so this gives grades 1 to 3 one class each, with index 0 left at
    // 0; ten slots per class.
    setting.counts = {0, 1, 1, 1};
    setting.classMax = 10;
    ASSERT_TRUE(CreateYear(session, prompter, 2007, setting));
    session.EditGrade = 1;

    RosterEditor first(session, prompter);
    ASSERT_TRUE(first.load());
    EXPECT_FALSE(first.readOnly());
    const QString scoreFile = ScoreFilePath(session);
    // Snapshot of the score file taken before the second editor runs, so any write by that editor
    // would show as a difference.
    const QByteArray bytes = bytesOf(scoreFile);

    // A copy of the session with the same paths and login, standing in for a second program that
    // opens the same grade.
    Session second = session;
    ScriptedPrompter secondPrompter;
    RosterEditor other(second, secondPrompter);
    ASSERT_TRUE(other.load());
    EXPECT_TRUE(other.readOnly());
    // The grade is fresh, so number fill would otherwise be offered; a read-only editor withholds
    // it because applying it would change the file.
    EXPECT_FALSE(other.commands().numberFill) << "it would write";
    ASSERT_EQ(secondPrompter.messages.size(), 1);
    EXPECT_TRUE(secondPrompter.messages[0].endsWith(QStringLiteral("読み取り専用で開きます。")));

    // The edit lands in the in-memory table only; the save below must refuse it.
    other.table().setCell(NameColumn, 1, QStringLiteral("山田　太郎"));
    EXPECT_FALSE(other.saveWithRosterText());
    EXPECT_EQ(secondPrompter.messages.size(), 2) << "the save is refused with the message";
    // Initialise is refused as well, even with a chooser that accepts the preset as it stands.
    EXPECT_FALSE(other.initialise([](int, const ClassSetting &s) { return s; }));
    EXPECT_EQ(bytesOf(scoreFile), bytes);

    // Releasing must remove the lock file itself, not only mark it free; the third editor below
    // depends on that.
    first.release();
    EXPECT_FALSE(QFileInfo::exists(GradeLock::pathFor(scoreFile)));
    RosterEditor third(second, secondPrompter);
    ASSERT_TRUE(third.load());
    EXPECT_FALSE(third.readOnly());
}

namespace {

// A grade of two classes of four, every slot numbered, one student in slot 1 with a score of 80,
// written under the owner's code.
struct OwnedGrade : entryfixture::Grade
{
    OwnedGrade() : Grade(2, 4)
    {
        numberAllSlots();
        addStudent(1, Boy, "山田", {80});
        writeFile(entryfixture::Owner);
    }
};

// Chooser that returns the preset unchanged, so initialise keeps the grade's class setting and
// only empties it.
ClassSettingChooser keepSetting()
{
    return [](int, const ClassSetting &preset) { return std::optional<ClassSetting>(preset); };
}

} // namespace

TEST(RosterRights, OnlyTheOwnerMayWriteAndInitialiseKeepsTheOldFileAndItsOwner)
{
    const struct
    {
        const char *who;
        std::int32_t login;
        // Every case here runs outside a trial run; the trial folder has its own test below.
        bool trial;
        bool writes;
    } cases[] = {
        {"owner", entryfixture::Owner, false, true},
        {"another password", 1234, false, false},
        {"supervisor", SupervisorCode, false, false},
        {"guest", GuestCode, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.who);
        // A fresh grade for each case, so a write by one case cannot change what the next one
        // sees.
        OwnedGrade g;
        g.session.LoginCode = c.login;
        g.session.TrialRun = c.trial;
        const QByteArray before = bytesOf(g.filePath());
        RosterEditor editor(g.session, g.prompter);
        ASSERT_TRUE(editor.load());
        EXPECT_EQ(editor.readOnly(), !c.writes);
        editor.table().setCell(NameColumn, 2, QStringLiteral("新しい名前"));
        // Answers the confirmation question that initialise asks before it empties the grade.
        g.prompter.answers.enqueue(Prompter::Answer::Yes);
        EXPECT_EQ(editor.initialise(keepSetting()), c.writes);
        if (!c.writes) {
            EXPECT_EQ(bytesOf(g.filePath()), before);
            // chopped(4) drops the four-character extension; a refused initialise must not leave a
            // backup named .old beside the file.
            EXPECT_FALSE(QFileInfo::exists(g.filePath().chopped(4) + QStringLiteral(".old")));
            EXPECT_TRUE(g.prompter.messages.contains(editor.refusedMessage()));
            continue;
        }
        // The owner's initialise keeps the previous file byte for byte under the .old name, then
        // writes the emptied grade.
        EXPECT_EQ(bytesOf(g.filePath().chopped(4) + QStringLiteral(".old")), before);
        scorefile::Contents contents;
        ASSERT_EQ(scorefile::read(g.filePath(), contents), scorefile::ReadStatus::Ok);
        EXPECT_EQ(contents.fileCode, entryfixture::Owner);
        // Slot 1 held the only student; after initialise it is no longer in use.
        EXPECT_FALSE(contents.records[1].inUse());
    }
}

TEST(RosterRights, AGuestWritesInATrialFolder)
{
    OwnedGrade g;
    // Rewrites the file with code -1 before the guest opens it in a trial run.
    g.writeFile(-1);
    g.session.LoginCode = GuestCode;
    g.session.TrialRun = true;
    RosterEditor editor(g.session, g.prompter);
    ASSERT_TRUE(editor.load());
    EXPECT_FALSE(editor.readOnly());
}

// A single class code in any slot is enough to withdraw number fill and offer class change; the
// slot holding the code can change and class change stays on offer.
TEST(RosterCommands, AGradeIsNumberedWhenAnySlotHoldsAClassCode)
{
    entryfixture::Grade g(2, 4);
    EXPECT_TRUE(rosterCommands(g.session).numberFill);
    g.student(5).ClassNo[1] = 201;
    EXPECT_FALSE(rosterCommands(g.session).numberFill);
    EXPECT_TRUE(rosterCommands(g.session).classChange);
    g.student(5).ClassNo[1] = -9;
    g.student(1).ClassNo[1] = 101;
    EXPECT_TRUE(rosterCommands(g.session).classChange);
}
