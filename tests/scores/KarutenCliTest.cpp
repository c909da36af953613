// karuten-cli init and dump, run as the built program: exit status, the one-line
// errors, the files a new year gets and the JSON of a grade.
#include "data/ScoreFileFixtures.h"

#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "support/Printers.h"
#include "support/Processes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// A run of the built karuten-cli (crash detection and all) with the tool's own error
// lines picked out of standard error.
struct CliResult
{
    // -1 until a run sets it.
    int exitCode = -1;
    QByteArray out;
    QStringList errors;
};

// Keeps only the tool's own "karuten-cli:" lines from standard error, so counts of errors ignore
// anything else printed there.
CliResult runCli(const QStringList &args)
{
    const CliRun run = RunCli(args);
    CliResult result{run.exitCode, run.out, {}};
    for (const QString &line : run.err.split(u'\n'))
        if (line.startsWith(QLatin1String("karuten-cli:")))
            result.errors.append(line);
    return result;
}

// classes lists the class count of grades 1, 2 and 3; perClass is the most students a class can
// hold.
QStringList initArgs(const TempDir &dir, const QString &classes, const QString &perClass)
{
    return {QStringLiteral("init"),
            QStringLiteral("--data"),
            dir.path(),
            QStringLiteral("--year"),
            QStringLiteral("2007"),
            QStringLiteral("--classes"),
            classes,
            QStringLiteral("--max"),
            perClass};
}

QStringList dumpArgs(const TempDir &dir, const QStringList &extra = {})
{
    return QStringList{
               QStringLiteral("dump"),   QStringLiteral("--data"), dir.path(),
               QStringLiteral("--year"), QStringLiteral("2007"),   QStringLiteral("--grade"),
               QStringLiteral("2")} +
           extra;
}

// The name's year is the school year less the grade plus one: 2007 − 2 + 1 = 2006, as 2005 for
// grade 3 below.
const QString Grade2File = QStringLiteral("2007年/2年/2006)2_素点.dat");

// Grade 2 of year 2007 with one class of two slots: a student and an empty slot,
// owned by the password "abc" (code 95556).
void writeGrade2(const TempDir &dir, const QByteArray &owner = "95556")
{
    // init builds the year's folders; class.dat is then rewritten so each grade has one class of
    // two, which makes the grade-2 file hold two slots.
    ASSERT_EQ(runCli(initArgs(dir, QStringLiteral("1,1,1"), QStringLiteral("10"))).exitCode, 0);
    dir.write(QStringLiteral("2007年/class.dat"),
              cp932::bytesOf("[Data]\r\nClassMax=2\r\n1年=1\r\n2年=1\r\n3年=1\r\n"));
    // Each score is test × 10 + subject, counted from 1, except test 2 subject 3, which is −1;
    // test 15 subject 9 gives 159.
    const auto scores = [](int test, int subject) {
        return test == 2 && subject == 3 ? -1 : test * 10 + subject;
    };
    // One student with sex 1 and class numbers 105, 203 and −9, an empty slot after it, then the
    // trailer that carries the owner code.
    dir.write(Grade2File, fixture::record(1, 105, 203, -9, cp932::bytesOf("山田　花子"),
                                          cp932::bytesOf("やまだ　はなこ"), scores) +
                              fixture::emptyRecord() + fixture::trailer(owner));
}

} // namespace

TEST(KarutenCli, InitCreatesTheYearAndRefusesToRepeatItUnlessForced)
{
    TempDir dir;
    // Grade 1 gets 2 classes × 10 = 20 slots, grade 2 10 and grade 3 30.
    const CliResult first = runCli(initArgs(dir, QStringLiteral("2,1,3"), QStringLiteral("10")));
    ASSERT_EQ(first.exitCode, 0) << first.errors.join(u'\n').toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("2007年/1年/2007)1_素点.dat")), fixture::emptyFile(20));
    EXPECT_EQ(dir.read(Grade2File), fixture::emptyFile(10));
    EXPECT_EQ(dir.read(QStringLiteral("2007年/3年/2005)3_素点.dat")), fixture::emptyFile(30));
    Session session;
    session.DataPath = dir.slashed();
    ASSERT_TRUE(ReadClassData(session, 2007));
    EXPECT_EQ(session.ClassMax, 10);
    // Index 0 is unused; indexes 1 to 3 hold the class counts of the three grades.
    EXPECT_EQ(session.ClassCount, (std::array<std::int32_t, 4>{0, 2, 1, 3}));

    // A file that already has content: a plain repeat of init must refuse with one error and leave
    // it as it is.
    dir.write(Grade2File, "scores of a whole year");
    const CliResult again = runCli(initArgs(dir, QStringLiteral("2,1,3"), QStringLiteral("10")));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.errors.size(), 1);
    EXPECT_EQ(dir.read(Grade2File), "scores of a whole year");

    // With --force the old file is kept as .old and a new empty one takes its place.
    const CliResult forced = runCli(initArgs(dir, QStringLiteral("2,1,3"), QStringLiteral("10")) +
                                    QStringList{QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0);
    EXPECT_EQ(dir.read(QStringLiteral("2007年/2年/2006)2_素点.old")), "scores of a whole year");
    EXPECT_EQ(dir.read(Grade2File), fixture::emptyFile(10));
}

TEST(KarutenCli, InitRefusesSettingsTheProgramCannotHold)
{
    // Two grades only, a class count that is not a number, 21 classes, 61 per class, and 20 + 1 +
    // 1 classes of 60, which passes those checks but makes 1320 students.
    const struct
    {
        const char *classes, *perClass, *error;
    } cases[] = {
        {"4,4", "50", "--classes"},
        {"4,x,4", "50", "--classes"},
        {"21,1,1", "50", "--classes"},
        {"4,4,4", "61", "--max"},
        {"20,1,1", "60", "生徒数が1000人を超えるため、このクラス設定はできません。"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.classes);
        TempDir dir;
        const CliResult run =
            runCli(initArgs(dir, QString::fromUtf8(c.classes), QString::fromUtf8(c.perClass)));
        EXPECT_EQ(run.exitCode, 1);
        ASSERT_EQ(run.errors.size(), 1);
        EXPECT_TRUE(run.errors[0].contains(QString::fromUtf8(c.error)))
            << run.errors[0].toStdString();
        // A refused init leaves no year folder behind.
        EXPECT_FALSE(dir.exists(QStringLiteral("2007年")));
    }
}

TEST(KarutenCli, DumpShowsScoresOnlyToAPasswordThatOpensTheFile)
{
    const QString mismatch = QStringLiteral("パスワードが一致しません。");
    const struct
    {
        const char *label;
        QStringList extra;
        QByteArray owner;
        bool scores;
        QString reason; // part of the stderr line when scores are left out
    } cases[] = {
        {"owner", {QStringLiteral("--password"), QStringLiteral("abc")}, "95556", true, {}},
        {"supervisor",
         {QStringLiteral("--password"), QStringLiteral("dpakh ybfshss")},
         "95556",
         true,
         {}},
        {"no password", {}, "95556", false, QStringLiteral("--password")},
        {"wrong password",
         {QStringLiteral("--password"), QStringLiteral("abd")},
         "95556",
         false,
         mismatch},
        {"guest",
         {QStringLiteral("--password"), QStringLiteral("kyaku")},
         "95556",
         false,
         QStringLiteral("Guest")},
        {"file without owner",
         {QStringLiteral("--password"), QStringLiteral("abc")},
         "",
         false,
         QStringLiteral("owner")},
    };
    // Every case exits 0 and lists the students; only the scores are left out, with one error line
    // saying why.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        writeGrade2(dir, c.owner);
        const CliResult run = runCli(dumpArgs(dir, c.extra));
        ASSERT_EQ(run.exitCode, 0) << run.errors.join(u'\n').toStdString();
        const QJsonObject sheet = QJsonDocument::fromJson(run.out).object();
        EXPECT_EQ(sheet[u"year"].toInt(), 2007);
        EXPECT_EQ(sheet[u"grade"].toInt(), 2);
        EXPECT_TRUE(sheet[u"path"].toString().endsWith(QStringLiteral("2006)2_素点.dat")));
        EXPECT_EQ(sheet[u"slots"].toInt(), 2);
        // A file with an empty owner reports −1 as its code.
        EXPECT_EQ(sheet[u"fileCode"].toInt(), c.owner.isEmpty() ? -1 : 95556);

        const QJsonArray students = sheet[u"students"].toArray();
        ASSERT_EQ(students.size(), 2);
        const QJsonObject first = students[0].toObject();
        EXPECT_EQ(first[u"slot"].toInt(), 1);
        EXPECT_EQ(first[u"sex"].toInt(), 1);
        EXPECT_EQ(first[u"classNo"].toArray(), (QJsonArray{105, 203, -9}));
        // Names come with their trailing spaces, as stored in fixed-width fields.
        EXPECT_EQ(first[u"name"].toString(), QStringLiteral("山田　花子          "));
        EXPECT_EQ(first[u"kana"].toString(), QStringLiteral("やまだ　はなこ") + QString(26, u' '));
        // The empty slot shows −9 for sex.
        EXPECT_EQ(students[1].toObject()[u"sex"].toInt(), -9);
        EXPECT_EQ(first.contains(u"scores"), c.scores);
        if (c.scores) {
            const QJsonArray scores = first[u"scores"].toArray();
            // Fifteen tests of nine subjects each.
            ASSERT_EQ(scores.size(), 15);
            EXPECT_EQ(scores[0].toArray().size(), 9);
            EXPECT_EQ(scores[1].toArray()[2].toInt(), -1);
            EXPECT_EQ(scores[14].toArray()[8].toInt(), 159);
            EXPECT_TRUE(run.errors.isEmpty());
        } else {
            ASSERT_EQ(run.errors.size(), 1);
            EXPECT_TRUE(run.errors[0].contains(c.reason)) << run.errors[0].toStdString();
        }
    }
}

TEST(KarutenCli, DumpFailsWithOneLineWhenTheSheetCannotBeRead)
{
    const struct
    {
        const char *label;
        std::optional<QByteArray> file; // nothing: no score file at all
        QString error;
    } cases[] = {
        {"missing file", std::nullopt, QStringLiteral("no score file")},
        {"broken file", fixture::emptyRecord().left(200),
         QStringLiteral("成績ファイルの形式が正しくありません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        // The whole year is written first, so only the score file differs between the cases.
        writeGrade2(dir);
        QFile::remove(dir.path(Grade2File));
        if (c.file)
            dir.write(Grade2File, *c.file);
        const CliResult run =
            runCli(dumpArgs(dir, {QStringLiteral("--password"), QStringLiteral("abc")}));
        // Both cases fail with status 1, print nothing on standard output and give one error line.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.out.isEmpty());
        ASSERT_EQ(run.errors.size(), 1);
        EXPECT_TRUE(run.errors[0].contains(c.error)) << run.errors[0].toStdString();
    }
}
