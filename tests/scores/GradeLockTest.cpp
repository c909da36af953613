// A grade open in one program is read-only for every other: two sessions on one data
// folder stand for two teachers on a shared drive.
#include "data/GradeLock.h"
#include "ScoreEntryFixture.h"
#include "data/ScoreJournal.h"
#include "data/YearFiles.h"
#include "platform/LocalProcess.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"
#include "support/FailingDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <memory>

using entryfixture::Grade;
using scorecells::columnOfSubject;

namespace {

QString thisUser()
{
    return GradeLock::currentUser();
}

struct Shared : Grade
{
    Shared()
    {
        numberAllSlots();
        addStudent(1, 1, "生徒", {50, 60});
        writeFile();
    }

    std::unique_ptr<ScoreEntry> open(Session &s, ScriptedPrompter &p)
    {
        auto entry = std::make_unique<ScoreEntry>(s, p);
        entry->prepare();
        entry->openGrade(ScoreEntry::OpenMoment::Creation);
        return entry;
    }

    QString lockPath() const { return GradeLock::pathFor(filePath()); }

    // A lock file as a program that is no longer there left it.
    void leaveLock(const QString &host, qint64 pid, const QDateTime &since)
    {
        QFile file(lockPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::number(pid) + "\nkaruten\n" + host.toUtf8() +
                   "\n\n\nkaruten-user:suzuki\nkaruten-since:" +
                   since.toString(Qt::ISODate).toUtf8() + "\n");
    }
};

// Where the lock file cannot take the holder's lines (Windows keeps a held lock shut),
// a note beside it names the holder, for the lock of the process that wrote it only.
TEST(GradeLock, ANoteBesideTheLockNamesTheHolderOfThatProcessOnly)
{
    const qint64 pid = localprocess::currentId();
    for (const qint64 notedPid : {pid, pid + 1}) {
        SCOPED_TRACE(notedPid == pid ? "same process" : "another process");
        Shared g;
        QFile lock(g.lockPath());
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(pid) + "\nkaruten\n" + QSysInfo::machineHostName().toUtf8() +
                   "\n\n\n");
        lock.close();
        QFile note(g.filePath() + QStringLiteral(".holder.lock"));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write("karuten-pid:" + QByteArray::number(notedPid) +
                   "\nkaruten-user:tanaka\nkaruten-since:2026-12-13T08:30:00\n");
        note.close();
        const auto holder = GradeLock::holderOf(g.filePath());
        ASSERT_TRUE(holder.has_value());
        EXPECT_EQ(holder->user,
                  notedPid == pid ? QStringLiteral("tanaka") : QStringLiteral("不明"));
    }
}

// What moves students (the roster here) holds the grade alone: score entry elsewhere is
// read-only meanwhile and says who holds it.
TEST(GradeLock, WhileTheRosterHoldsTheGradeScoreEntryIsReadOnlyAndNeverWrites)
{
    Shared g;
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    GradeLock roster;
    ASSERT_TRUE(roster.acquire(g.filePath(), g.prompter));
    const QDateTime after = QDateTime::currentDateTime().addSecs(1);
    ASSERT_TRUE(QFileInfo::exists(g.lockPath()));
    const auto holder = GradeLock::holderOf(g.filePath());
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->user, thisUser());
    // Windows' lock files name the computer in capitals.
    EXPECT_TRUE(localprocess::isThisComputer(holder->host)) << qPrintable(holder->host);
    EXPECT_FALSE(holder->stale);

    Session second = g.session;
    ScriptedPrompter prompter;
    const QByteArray bytes = g.fileBytes();
    auto other = g.open(second, prompter);
    // The holder's local time of opening, to the minute.
    const QDateTime at = holder->since.toLocalTime();
    EXPECT_TRUE(before <= at && at <= after) << qPrintable(at.toString(Qt::ISODate));
    const QString since =
        QString::asprintf("%04d/%02d/%02d %02d:%02d", at.date().year(), at.date().month(),
                          at.date().day(), at.time().hour(), at.time().minute());
    EXPECT_EQ(prompter.messages,
              QStringList{QStringLiteral("このデータは、%1（%2）が %3 から使用中です。"
                                         "読み取り専用で開きます。")
                              .arg(thisUser(), holder->host, since)});
    EXPECT_TRUE(other->readOnly());
    EXPECT_FALSE(other->editable());
    EXPECT_EQ(other->grid().cell(columnOfSubject(1), 1), QStringLiteral("50")) << "shown";
    EXPECT_TRUE(
        other->statusText().endsWith(QStringLiteral("読み取り専用（%1が使用中）").arg(thisUser())));

    // Typing is refused; a score put into the grid by other means is not saved either.
    other->grid().setCurrent(columnOfSubject(1), 1);
    other->keyPress(QLatin1Char('9'));
    EXPECT_EQ(prompter.beeps, 1);
    other->grid().setCell(columnOfSubject(1), 1, QStringLiteral("99"));
    other->journalChanges();
    prompter.messages.clear();
    other->storeAndWrite();
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages[0].endsWith(
        QStringLiteral("読み取り専用で開いているため、保存しません。")));
    other->closeForm();
    EXPECT_EQ(g.fileBytes(), bytes);
    EXPECT_FALSE(QFileInfo::exists(SheetDataPath(second)));
    EXPECT_FALSE(QFileInfo::exists(journal::pathFor(g.filePath())));
    EXPECT_TRUE(QFileInfo::exists(g.lockPath())) << "the roster's lock stays";

    roster.release();
    EXPECT_FALSE(QFileInfo::exists(g.lockPath()));
}

// Several computers type one grade at once: score entry takes no lock, and says it is
// there through a presence file that follows the window from grade to grade.
TEST(GradeLock, ScoreEntryLeavesThePresenceOfItsGradeAndTakesNoLock)
{
    Shared g;
    g.session.EditGrade = 2;
    BuildScorePath(g.session);
    g.writeFile();
    const QString gradeTwo = g.filePath();
    g.session.EditGrade = 1;
    BuildScorePath(g.session);
    const QString gradeOne = g.filePath();
    const auto presenceOf = [](const QString &scoreFile) {
        const QFileInfo file(scoreFile);
        return file.dir()
            .entryList({file.fileName() + QStringLiteral(".*.presence")}, QDir::Files)
            .size();
    };

    auto first = g.open(g.session, g.prompter);
    EXPECT_FALSE(first->readOnly());
    EXPECT_FALSE(QFileInfo::exists(GradeLock::pathFor(gradeOne)));
    EXPECT_EQ(presenceOf(gradeOne), 1);
    first->switchGrade(2);
    EXPECT_EQ(presenceOf(gradeOne), 0);
    EXPECT_EQ(presenceOf(gradeTwo), 1);

    Session second = g.session;
    second.EditGrade = 1;
    ScriptedPrompter prompter;
    auto other = g.open(second, prompter);
    EXPECT_FALSE(other->readOnly()) << prompter.transcript().toStdString();
    other->closeForm();
    first->closeForm();
    EXPECT_EQ(presenceOf(gradeOne), 0);
    EXPECT_EQ(presenceOf(gradeTwo), 0);
}

// A teacher typing on another computer: the roster (which moves students) waits, and
// says who it waits for.
TEST(GradeLock, TheRosterWaitsForSomeoneTypingScoresElsewhere)
{
    Shared g;
    QFile elsewhere(g.filePath() + QStringLiteral(".PC-12-4242.presence"));
    ASSERT_TRUE(elsewhere.open(QIODevice::WriteOnly));
    elsewhere.write("suzuki\nPC-12\n2026-12-13T09:00:00\n");
    elsewhere.close();
    GradeLock roster;
    EXPECT_FALSE(roster.acquire(g.filePath(), g.prompter));
    EXPECT_TRUE(roster.readOnly());
    ASSERT_EQ(g.prompter.messages.size(), 1);
    EXPECT_TRUE(
        g.prompter.messages[0].startsWith(QStringLiteral("このデータは、suzuki（PC-12）が ")));
    ASSERT_TRUE(GradeLock::heldByOther(g.filePath()).has_value());
    EXPECT_EQ(GradeLock::heldByOther(g.filePath())->host, QStringLiteral("PC-12"));
}

TEST(GradeLock, StaleLockIsOfferedForBreaking)
{
    const QDateTime now = QDateTime::currentDateTime();
    struct Case
    {
        const char *what;
        QString host;
        QDateTime since;
        bool asked;
        Prompter::Answer answer;
        bool readOnly;
    };
    const QString here = QSysInfo::machineHostName();
    const Case cases[] = {
        {"program gone on this computer, broken", here, now, true, Prompter::Answer::Yes, false},
        {"program gone, kept", here, now, true, Prompter::Answer::No, true},
        {"thirteen hours old elsewhere", QStringLiteral("other-pc"), now.addSecs(-13 * 3600), true,
         Prompter::Answer::Yes, false},
        {"one hour old elsewhere", QStringLiteral("other-pc"), now.addSecs(-3600), false,
         Prompter::Answer::Yes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Shared g;
        // No process has this number: pids stay far below it.
        g.leaveLock(c.host, 99999999, c.since);
        g.prompter.answers.enqueue(c.answer);
        GradeLock roster;
        roster.acquire(g.filePath(), g.prompter);
        ASSERT_EQ(g.prompter.questions.size(), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(g.prompter.questions[0].startsWith(
                QStringLiteral("このデータは、suzuki（%1）が ").arg(c.host)));
            // Elsewhere the holder may still be at work: No is the default there.
            EXPECT_EQ(g.prompter.safeQuestions.size(), c.host == here ? 0 : 1);
        }
        EXPECT_EQ(roster.readOnly(), c.readOnly);
        EXPECT_EQ(GradeLock::holderOf(g.filePath())->user,
                  c.readOnly ? QStringLiteral("suzuki") : thisUser());
    }
}

// Two teachers type their own subjects into one grade at once, each saving in turn:
// the file ends with both, and each grid shows the other's scores after its save.
TEST(GradeLock, TwoScoreEntriesTypeTheirOwnSubjectsAndBothAreSaved)
{
    Shared g;
    auto first = g.open(g.session, g.prompter);
    Session second = g.session;
    ScriptedPrompter prompter;
    auto other = g.open(second, prompter);
    ASSERT_FALSE(other->readOnly());
    first->grid().setCell(columnOfSubject(3), 1, QStringLiteral("80")); // 数学
    first->journalChanges();
    other->grid().setCell(columnOfSubject(5), 1, QStringLiteral("65")); // 英語
    other->journalChanges();
    ASSERT_TRUE(first->storeAndWrite());
    ASSERT_TRUE(other->storeAndWrite());
    EXPECT_EQ(other->grid().cell(columnOfSubject(3), 1), QStringLiteral("80"));
    ASSERT_TRUE(first->refreshFromOthers());
    EXPECT_EQ(first->grid().cell(columnOfSubject(5), 1), QStringLiteral("65"));
    EXPECT_EQ(g.recordOnDisk(1).Score[1][3], 80);
    EXPECT_EQ(g.recordOnDisk(1).Score[1][5], 65);
    EXPECT_EQ(g.recordOnDisk(1).Score[1][1], 50) << "nothing else changed";
    EXPECT_TRUE(g.prompter.messages.isEmpty()) << g.prompter.transcript().toStdString();
    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.transcript().toStdString();
}

} // namespace

// A data folder on read-only media (or a share without rights) is found when the grade
// opens: typing that could never be saved is not offered.
TEST(GradeLock, AFolderThatCannotBeWrittenOpensReadOnlyAndSaysWhy)
{
    TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot().toStdString();
    Shared g;
    g.session.DataPath = disk.path() + QLatin1Char('/');
    BuildScorePath(g.session);
    g.writeFile();
    const QByteArray bytes = g.fileBytes();
    ASSERT_TRUE(disk.setReadOnly(true));

    auto entry = g.open(g.session, g.prompter);
    EXPECT_TRUE(entry->readOnly());
    ASSERT_FALSE(g.prompter.messages.isEmpty());
    const QString shown = g.prompter.messages.join(u'\n');
    EXPECT_TRUE(shown.contains(QStringLiteral("このデータのフォルダーには書き込めません。")));
    EXPECT_TRUE(shown.contains(QStringLiteral("ディスクが読み取り専用です。")));
    EXPECT_TRUE(shown.contains(QStringLiteral("読み取り専用で開きます。")));
    EXPECT_TRUE(entry->saveRefusedMessage().startsWith(
        QStringLiteral("このデータのフォルダーには書き込めないため、保存しません。")));
    EXPECT_TRUE(entry->closeForm());
    EXPECT_EQ(g.fileBytes(), bytes);
    disk.setReadOnly(false);
}
