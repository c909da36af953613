// Two teachers' programs on one grade (two sessions on one data folder): each saves its
// own typing on top of the file as it is, conflicts are decided, and nobody's scores
// are written over.
#include "ScoreFileFixtures.h"

#include "data/Presence.h"
#include "data/SharedSave.h"
#include "data/YearFiles.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using fixture::Grade;
using sharedsave::Conflict;
using sharedsave::SaveResult;

namespace {

// Subject indexes into the second dimension of Score, as used by type and onDisk.
constexpr int Kokugo = 1, Sugaku = 3, Eigo = 5;

// One grade of one class of three, owned by the password of code 95556, open in two
// programs.
struct TwoTeachers
{
    Grade first{2, 1, 3};
    Session second;
    ScriptedPrompter secondPrompter;

    // Three records in slots 1 to 3 start with every score at -9. The second session is copied
    // from the first before either opens the file, so both programs start from identical settings
    // and the same file contents.
    TwoTeachers()
    {
        QByteArray file;
        for (int slot = 1; slot <= 3; ++slot)
            file += fixture::record(slot % 2, 200 + slot, 200 + slot, -9, "name", "kana",
                                    [](int, int) { return -9; });
        first.writeFile(file + fixture::trailer("95556"));
        second = first.session;
        EXPECT_TRUE(OpenScoreFile(first.session, first.prompter, u"score"));
        EXPECT_TRUE(OpenScoreFile(second, secondPrompter, u"score"));
    }
    // Writes straight into the session's sheet, as typing would; the test index defaults to 1.
    static void type(Session &s, int slot, int subject, int value, int test = 1)
    {
        s.Students[size_t(slot)].Score[size_t(test)][size_t(subject)] = std::int16_t(value);
    }
    // Reads the file afresh through scorefile::read on each call, so it shows what is on disk
    // regardless of either session.
    std::int16_t onDisk(int slot, int subject, int test = 1) const
    {
        scorefile::Contents contents;
        EXPECT_EQ(scorefile::read(first.path(), contents), scorefile::ReadStatus::Ok);
        return contents.records[size_t(slot)].Score[size_t(test)][size_t(subject)];
    }
};

// A chooser that fails the test if it is called at all. Its false return would cancel the save, as
// the cancel test shows.
sharedsave::ConflictChooser refuseConflicts()
{
    return [](QList<Conflict> &) {
        ADD_FAILURE() << "no conflict was expected";
        return false;
    };
}

// Each program changes different cells and saves in turn. Each save writes only its own changes
// onto the file as found, and brings the other program's saved scores into its sheet.
TEST(SharedSave, TwoSubjectsSavedInTurnsAreBothInTheFile)
{
    TwoTeachers t;
    TwoTeachers::type(t.first.session, 1, Sugaku, 80);
    TwoTeachers::type(t.first.session, 2, Sugaku, 70);
    TwoTeachers::type(t.second, 1, Eigo, 65);
    // -1 is written and read back like any other value.
    TwoTeachers::type(t.second, 3, Eigo, -1); // absent

    EXPECT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
              SaveResult::Saved);
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, refuseConflicts()), SaveResult::Saved);
    // The second program's sheet now holds the first one's scores too.
    EXPECT_EQ(t.second.Students[1].Score[1][Sugaku], 80);

    TwoTeachers::type(t.first.session, 3, Sugaku, 55);
    EXPECT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
              SaveResult::Saved);
    // The first program's second save has picked up the second program's Eigo score.
    EXPECT_EQ(t.first.session.Students[1].Score[1][Eigo], 65);

    EXPECT_EQ(t.onDisk(1, Sugaku), 80);
    EXPECT_EQ(t.onDisk(2, Sugaku), 70);
    EXPECT_EQ(t.onDisk(3, Sugaku), 55);
    EXPECT_EQ(t.onDisk(1, Eigo), 65);
    EXPECT_EQ(t.onDisk(3, Eigo), -1);
    // Cells neither program touched keep the file's -9.
    EXPECT_EQ(t.onDisk(1, Kokugo), -9) << "nothing else changed";
    EXPECT_TRUE(t.first.prompter.messages.isEmpty());
    EXPECT_TRUE(t.secondPrompter.messages.isEmpty());
}

// Both programs change slot 2 Kokugo, so the second save lists exactly one conflict carrying both
// values. The chooser's keepMine decides what is written. A change the other program did not touch
// (slot 1 Eigo) is saved either way.
TEST(SharedSave, AConflictIsListedWithBothValuesAndTheFilesValueStaysUnlessChosen)
{
    for (const bool keepMine : {false, true}) {
        SCOPED_TRACE(keepMine ? "this computer's value chosen" : "the file's value kept");
        TwoTeachers t;
        TwoTeachers::type(t.first.session, 2, Kokugo, 90);
        ASSERT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
                  SaveResult::Saved);
        TwoTeachers::type(t.second, 2, Kokugo, 60);
        TwoTeachers::type(t.second, 1, Eigo, 75); // no conflict here

        QList<Conflict> listed;
        const auto choose = [&](QList<Conflict> &conflicts) {
            // The list is copied before keepMine is set, so the default can be checked afterwards.
            listed = conflicts;
            for (Conflict &c : conflicts)
                c.keepMine = keepMine;
            // Returning true lets the save go on with the choices made.
            return true;
        };
        EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, choose), SaveResult::Saved);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].slot, 2);
        EXPECT_EQ(listed[0].test, 1);
        EXPECT_EQ(listed[0].subject, Kokugo);
        EXPECT_EQ(listed[0].mine, 60);
        EXPECT_EQ(listed[0].theirs, 90);
        EXPECT_FALSE(listed[0].keepMine) << "the file's value is the default";
        EXPECT_EQ(t.onDisk(2, Kokugo), keepMine ? 60 : 90);
        EXPECT_EQ(t.onDisk(1, Eigo), 75);
    }
}

// When the chooser returns false, the save returns Cancelled, the file's bytes stay identical, and
// the typed value stays in the session.
TEST(SharedSave, ACancelledConflictWritesNothingAndKeepsTheTyping)
{
    TwoTeachers t;
    TwoTeachers::type(t.first.session, 2, Kokugo, 90);
    ASSERT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
              SaveResult::Saved);
    const QByteArray before = t.first.readFile();
    TwoTeachers::type(t.second, 2, Kokugo, 60);
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, [](QList<Conflict> &) { return false; }),
              SaveResult::Cancelled);
    EXPECT_EQ(t.first.readFile(), before);
    EXPECT_EQ(t.second.Students[2].Score[1][Kokugo], 60);
}

// refresh brings the other program's saved scores into the sheet without overwriting typed cells,
// even a conflicting one. It returns true only when something new arrived.
TEST(SharedSave, RefreshShowsTheOthersScoresAndKeepsTheTyping)
{
    TwoTeachers t;
    TwoTeachers::type(t.first.session, 1, Sugaku, 80);
    TwoTeachers::type(t.first.session, 2, Kokugo, 90);
    ASSERT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
              SaveResult::Saved);
    TwoTeachers::type(t.second, 1, Eigo, 65);
    TwoTeachers::type(t.second, 2, Kokugo, 60); // a conflict, not decided yet

    EXPECT_TRUE(sharedsave::refresh(t.second));
    EXPECT_EQ(t.second.Students[1].Score[1][Sugaku], 80);
    EXPECT_EQ(t.second.Students[1].Score[1][Eigo], 65);
    EXPECT_EQ(t.second.Students[2].Score[1][Kokugo], 60);
    EXPECT_FALSE(sharedsave::refresh(t.second)) << "nothing new the second time";

    // The save still asks about the cell both changed.
    int asked = 0;
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter,
                               [&](QList<Conflict> &conflicts) {
                                   asked = int(conflicts.size());
                                   return true;
                               }),
              SaveResult::Saved);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(t.onDisk(1, Eigo), 65);
    // 90, because the chooser left keepMine at its default.
    EXPECT_EQ(t.onDisk(2, Kokugo), 90);
}

// Change detection does not rest on file size and modification time alone: with both put back,
// refresh still sees the new bytes.
TEST(SharedSave, ASaveOfTheSameSizeAndTimeIsStillSeenByTheOthers)
{
    TwoTeachers t;
    const QDateTime seen = QFileInfo(t.first.path()).lastModified();
    TwoTeachers::type(t.first.session, 1, Sugaku, 80);
    ASSERT_EQ(sharedsave::save(t.first.session, t.first.prompter, refuseConflicts()),
              SaveResult::Saved);
    // Saved again within the same tick of a coarse clock: only the bytes differ.
    QFile file(t.first.path());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(seen, QFileDevice::FileModificationTime));
    file.close();

    EXPECT_TRUE(sharedsave::refresh(t.second));
    EXPECT_EQ(t.second.Students[1].Score[1][Sugaku], 80);
}

// While another program's save lock file exists, a save whose wait, bounded by the fourth
// argument, runs out returns Busy. It shows one message and leaves the file untouched; once the
// lock is removed, a save succeeds.
TEST(SharedSave, ASaveWaitsForAnotherSaveAndSaysWhenItCannot)
{
    TwoTeachers t;
    TwoTeachers::type(t.second, 1, Eigo, 65);
    QFile held(sharedsave::saveLockPath(t.first.path()));
    ASSERT_TRUE(held.open(QIODevice::WriteOnly));
    // A save of a live program on another computer, just begun.
    held.write("4242\nkaruten\nPC-12\n");
    held.close();
    const QByteArray before = t.first.readFile();
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, refuseConflicts(), 200),
              SaveResult::Busy);
    ASSERT_EQ(t.secondPrompter.messages.size(), 1);
    EXPECT_TRUE(t.secondPrompter.messages[0].startsWith(
        QStringLiteral("ほかのコンピューターが保存中のため、保存できませんでした。")));
    EXPECT_EQ(t.first.readFile(), before);
    QFile::remove(sharedsave::saveLockPath(t.first.path()));
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, refuseConflicts()), SaveResult::Saved);
}

// A program logged in with codes other than the file's owner cannot save, and the file stays
// byte-identical.
TEST(SharedSave, TheOwnerRuleHolds)
{
    TwoTeachers t;
    t.second.LoginCode = 700; // another password's program
    t.second.LoginAltCode = 701;
    TwoTeachers::type(t.second, 1, Eigo, 65);
    const QByteArray before = t.first.readFile();
    EXPECT_EQ(sharedsave::save(t.second, t.secondPrompter, refuseConflicts()), SaveResult::Failed);
    EXPECT_EQ(t.first.readFile(), before);
}

// Each program snapshots the sheet attributes after reading, then changes a different one.
// saveSheetData merges against that snapshot, so both changes survive and the second session also
// receives the first one's test name.
TEST(SharedSave, TestNamesAndLocksOfTwoProgramsAreBothKept)
{
    TwoTeachers t;
    // Writes the sheet data once so both sessions can read it before taking snapshots.
    ASSERT_TRUE(WriteSheetData(t.first.session, t.first.prompter));
    ASSERT_TRUE(ReadSheetData(t.first.session) && ReadSheetData(t.second));
    auto seenFirst = sharedsave::SheetAttributes::of(t.first.session);
    auto seenSecond = sharedsave::SheetAttributes::of(t.second);
    t.first.session.TestName[2] = "kimatsu";
    t.second.TestLock[3] = "lock";
    ASSERT_TRUE(sharedsave::saveSheetData(t.first.session, t.first.prompter, seenFirst));
    ASSERT_TRUE(sharedsave::saveSheetData(t.second, t.secondPrompter, seenSecond));
    Session check = t.first.session;
    ASSERT_TRUE(ReadSheetData(check));
    EXPECT_EQ(check.TestName[2], QByteArray("kimatsu"));
    EXPECT_EQ(check.TestLock[3], QByteArray("lock"));
    EXPECT_EQ(t.second.TestName[2], QByteArray("kimatsu")) << "the second program sees it too";
}

// enter leaves a presence file for this program, which othersText never reports. Another program's
// presence file is reported by name and computer. Once its modification time is 13 hours old it is
// treated as gone and deleted.
TEST(Presence, OthersAreNamedAndGoneOnesForgotten)
{
    TwoTeachers t;
    Presence mine;
    mine.enter(t.first.path());
    EXPECT_EQ(Presence::othersText(t.first.path()), QString()) << "this program is not another";
    // A presence file beside the score file, as another program would leave it.
    const QString elsewhere = t.first.path() + QStringLiteral(".PC-12-4242.presence");
    QFile other(elsewhere);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("佐藤\nPC-12\n2026-12-13T09:00:00\n");
    other.close();
    EXPECT_EQ(Presence::othersText(t.first.path()), QStringLiteral("ほかに 入力中：佐藤（PC-12）"));

    // Opened for append without writing, only to set the modification time; the contents stay
    // unchanged.
    ASSERT_TRUE(other.open(QIODevice::Append));
    ASSERT_TRUE(other.setFileTime(QDateTime::currentDateTime().addSecs(-13 * 3600),
                                  QFileDevice::FileModificationTime));
    other.close();
    EXPECT_EQ(Presence::othersText(t.first.path()), QString());
    // othersText deletes the stale file as well as ignoring it.
    EXPECT_FALSE(QFile::exists(elsewhere));
    mine.leave();
    // After leave, no presence is found at all, including this program's own.
    EXPECT_TRUE(Presence::others(t.first.path()).isEmpty());
}

} // namespace
