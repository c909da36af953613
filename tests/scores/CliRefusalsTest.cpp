// karuten-cli keeps the program's rules: no year started again under a grade another
// computer has open, no names for a password that does not own them, nothing written by
// the guest, and no grade read with a class.dat value it cannot use.
#include "data/ScoreFile.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Relative path of grade 1's score file inside the data folder; every refused command is checked
// against a snapshot of its bytes.
const QString Grade1File = QStringLiteral("2007年/1年/2007)1_素点.dat");

// A fresh temporary data folder holding year 2007 as a sample grade with two classes of two
// students and room for three per class, owned by the password "pass"; each test, and each pass of
// a loop, builds its own so no edit carries over.
struct SharedYear
{
    TempDir dir;
    SharedYear()
    {
        SampleGradeShape shape;
        shape.year = 2007;
        shape.classes = 2;
        shape.classMax = 3;
        shape.studentsPerClass = 2;
        // EXPECT rather than ASSERT: a fatal assertion cannot be used in a constructor, so a
        // failed write is recorded and the test goes on to fail later.
        EXPECT_TRUE(WriteSampleGrade(dir.path(), shape, QStringLiteral("pass")));
    }
    // Arguments that select grade 1 of year 2007 in this folder with the given password; callers
    // put the subcommand in front and the action after.
    QStringList grade(const QString &password) const
    {
        return {QStringLiteral("--data"),     dir.path(),
                QStringLiteral("--year"),     QStringLiteral("2007"),
                QStringLiteral("--grade"),    QStringLiteral("1"),
                QStringLiteral("--password"), password};
    }
};

TEST(CliRefusals, InitForceWaitsForAGradeOpenOnAnotherComputer)
{
    SharedYear year;
    const QByteArray scores = year.dir.read(Grade1File);
    // A lock file as another computer (PC-12, user suzuki) leaves it, stamped with the current
    // time so it counts as held rather than stale and is not offered for breaking.
    year.dir.write(Grade1File + QStringLiteral(".lock"),
                   "4242\nkaruten\nPC-12\n\n\nkaruten-user:suzuki\nkaruten-since:" +
                       QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n");
    // With --force, init would otherwise rebuild the year over existing files; here it must stop
    // at grade 1 because of the lock.
    const CliRun run =
        RunCli({QStringLiteral("init"), QStringLiteral("--data"), year.dir.path(),
                QStringLiteral("--year"), QStringLiteral("2007"), QStringLiteral("--classes"),
                QStringLiteral("2,2,2"), QStringLiteral("--max"), QStringLiteral("10"),
                QStringLiteral("--force")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("第1学年のデータは、suzuki（PC-12）が ")))
        << run.err.toStdString();
    // The refusal happens before anything is touched: the scores stay byte for byte and no .old
    // backup is made.
    EXPECT_EQ(year.dir.read(Grade1File), scores);
    EXPECT_FALSE(year.dir.exists(QStringLiteral("2007年/1年/2007)1_素点.old")));
}

TEST(CliRefusals, NamesAndWritesFollowTheOwnerRule)
{
    SharedYear year;
    const QByteArray scores = year.dir.read(Grade1File);
    // A one-line input file, there so the guest's import has something to read and is refused for
    // who is asking, not for a missing file.
    year.dir.write(QStringLiteral("in.txt"), "101,,a,b\r\n");
    const struct
    {
        const char *label;
        QString password;
        QStringList action;
        const char *error;
    } refused[] = {
        {"names to another password",
         QStringLiteral("other"),
         {QStringLiteral("--export"), year.dir.path(QStringLiteral("out.txt"))},
         "パスワードが一致しません"},
        {"names to the guest",
         QStringLiteral("kyaku"),
         {QStringLiteral("--export"), year.dir.path(QStringLiteral("out.txt"))},
         "パスワードが一致しません"},
        {"an import by the guest",
         QStringLiteral("kyaku"),
         {QStringLiteral("--import"), year.dir.path(QStringLiteral("in.txt"))},
         "guest"},
    };
    // All cases share one year; each is refused, so the folder stays as it was and the next case
    // starts from the same state.
    for (const auto &c : refused) {
        SCOPED_TRACE(c.label);
        const CliRun run =
            RunCli(QStringList{QStringLiteral("roster")} + year.grade(c.password) + c.action);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << run.err.toStdString();
        // A refused export must not leave even an empty or partial out.txt, which is also what
        // lets the owner's run below start clean.
        EXPECT_FALSE(year.dir.exists(QStringLiteral("out.txt")));
        EXPECT_EQ(year.dir.read(Grade1File), scores);
    }
    // The owner's export with the same arguments succeeds, showing the refusals above came from
    // the password alone.
    const CliRun owner =
        RunCli(QStringList{QStringLiteral("roster")} + year.grade(QStringLiteral("pass")) +
               QStringList{QStringLiteral("--export"), year.dir.path(QStringLiteral("out.txt"))});
    EXPECT_EQ(owner.exitCode, 0) << owner.err.toStdString();
}

TEST(CliRefusals, AClassDataValueItCannotUseIsRefusedWithFileAndValue)
{
    // Zero, a negative number, one far too large and text that is not a number.
    for (const char *classMax : {"0", "-3", "99999", "abc"}) {
        SCOPED_TRACE(classMax);
        // A fresh year for each value, so each run edits an untouched class.dat.
        SharedYear year;
        const QByteArray scores = year.dir.read(Grade1File);
        QByteArray classData = year.dir.read(QStringLiteral("2007年/class.dat"));
        const qsizetype at = classData.indexOf("ClassMax=");
        ASSERT_GE(at, 0);
        qsizetype end = at;
        // Scans to the end of the ClassMax line without taking its CR or LF, so only the value
        // changes; for "ClassMax=3\r\n" end stops at the '\r' and ten bytes become "ClassMax=0".
        while (end < classData.size() && classData[end] != '\r' && classData[end] != '\n')
            ++end;
        classData.replace(at, end - at, QByteArray("ClassMax=") + classMax);
        year.dir.write(QStringLiteral("2007年/class.dat"), classData);
        year.dir.write(QStringLiteral("in.txt"), "101,,a,b\r\n");
        const CliRun run = RunCli(
            QStringList{QStringLiteral("roster")} + year.grade(QStringLiteral("pass")) +
            QStringList{QStringLiteral("--import"), year.dir.path(QStringLiteral("in.txt"))});
        EXPECT_EQ(run.exitCode, 1);
        // The error must name both the file and the exact line read, e.g. "ClassMax=-3".
        EXPECT_TRUE(run.err.contains(QStringLiteral("class.dat"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("ClassMax=") + QString::fromLatin1(classMax)));
        // The import is refused before anything is written to the score file.
        EXPECT_EQ(year.dir.read(Grade1File), scores);
    }
}

} // namespace
