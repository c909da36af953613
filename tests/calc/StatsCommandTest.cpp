// karuten-cli stats on a grade written to a data folder: the JSON figures and the
// refusal of a grade without three-subject scores.
#include "GradeBuilder.h"

#include "data/YearFiles.h"
#include "support/Printers.h"
#include "support/Processes.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace grade;

namespace {

const QString Password = QStringLiteral("sensei");
constexpr int Year = 2025;

CliRun runStats(const QString &data, int test, bool deviation)
{
    QStringList args = GradeCommand(QStringLiteral("stats"), data, Year, 1, test, Password);
    if (deviation)
        args << QStringLiteral("--deviation");
    return RunCli(args);
}

// class.dat, sheet.dat and the score file of grade 1, owned by Password.
void writeGrade(const TempDir &dir, Grade &g)
{
    Session &s = g.session;
    s.DataPath = dir.slashed();
    s.EditYear = Year;
    ASSERT_TRUE(WriteGradeFiles(s, Password));
    ASSERT_TRUE(WriteSheetData(s, g.prompter)) << g.prompter.transcript().toStdString();
}

// Test 2 holds the scores; sheet.dat has test 1 current and two levels, 50 and 100 %.
Grade threeStudents()
{
    Grade g(2, 2);
    g.student(1, Boy, only({{1, 80}, {3, 70}, {5, 60}}))     // totals 210
        .student(2, Girl, only({{1, 60}, {3, 50}, {5, 40}})) // 150
        .student(3, Girl, only({{1, 40}, {3, 60}, {5, Absent}}));
    for (int slot = 1; slot <= 3; ++slot)
        std::swap(g.session.Students[slot].Score[1], g.session.Students[slot].Score[2]);
    g.session.LevelCount = 2;
    g.session.LevelBound = {50, 100};
    return g;
}

} // namespace

TEST(StatsCommand, PrintsTheFiguresOfTheChosenTest)
{
    TempDir dir;
    Grade g = threeStudents();
    writeGrade(dir, g);
    const CliRun run = runStats(dir.path(), 2, true);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    const QJsonArray students = root[u"students"].toArray();
    ASSERT_EQ(students.size(), 4); // every slot of 2 classes × 2

    const QJsonObject first = students[0].toObject();
    EXPECT_EQ(first[u"slot"].toInt(), 1);
    EXPECT_EQ(first[u"total"].toArray(), (QJsonArray{210, 210, 210}));
    EXPECT_EQ(first[u"totalRank"].toArray(), (QJsonArray{1, 1, 1}));
    EXPECT_EQ(first[u"subjectRank"].toArray()[0].toInt(), 1);
    EXPECT_EQ(first[u"subjectRank"].toArray()[1].toInt(), Blank);
    // 国語 80, 60, 40: a = 60.0, v = 11600 ÷ 3 − 3600 = 266.67, sd 16.33. The girls:
    // (60 − 60) × 10 ÷ 16.33 + 50.5 → 50; (40 − 60) × 10 ÷ 16.33 + 50.5 = 38.25 → 38.
    // The only boy has no spread in his own group, so no deviation value.
    EXPECT_EQ(first[u"deviation"].toArray()[0].toInt(), Blank);
    EXPECT_EQ(students[1].toObject()[u"deviation"].toArray()[0].toInt(), 50);
    EXPECT_EQ(students[2].toObject()[u"deviation"].toArray()[0].toInt(), 38);
    // rank 1 of 3 is 33 %: level A of the table 50, 100
    EXPECT_EQ(first[u"subjectLevel"].toArray()[0].toString(), QStringLiteral("A"));
    EXPECT_EQ(first[u"subjectLevel"].toArray().size(), 9);
    EXPECT_EQ(first[u"totalLevel"].toArray()[0].toString(), QStringLiteral("A"));
    const QJsonObject third = students[2].toObject();
    EXPECT_EQ(third[u"totalRank"].toArray(), (QJsonArray{Absent, Absent, Absent}));
    EXPECT_EQ(third[u"total"].toArray()[0].toInt(), 100);
    EXPECT_EQ(students[3].toObject()[u"totalRank"].toArray(), (QJsonArray{-9, -9, -9}));

    const QJsonObject grade = root[u"grade"].toObject();
    EXPECT_EQ(grade[u"average"].toArray()[0].toArray()[0].toArray()[2].toInteger(), fixed(60.0));
    EXPECT_EQ(grade[u"standardDeviation"].toArray()[0].toArray()[2].toInteger(), fixed(16.33));
    EXPECT_EQ(grade[u"sumOfSquares"].toArray()[0].toArray()[2].toInteger(), 11600 * FixedPointUnit);
    // Slot 3 (class 2) is a girl: 国語 sum of class 2, girls.
    EXPECT_EQ(grade[u"sum"].toArray()[0].toArray()[2].toArray()[1].toInt(), 40);
    EXPECT_EQ(grade[u"count"].toArray()[0].toArray().size(), 21);
    EXPECT_EQ(grade[u"maxScore"].toArray().size(), 11);
    EXPECT_EQ(grade[u"maxScore"].toArray()[9].toArray(), (QJsonArray{210, 150, 210}));
    EXPECT_EQ(grade[u"band"].toArray().size(), 12);
    EXPECT_EQ(grade[u"fullMarks"].toArray()[1].toInt(), 0);
    EXPECT_EQ(grade[u"bandWidth"].toArray(), (QJsonArray{30, 30, 30}));
    EXPECT_EQ(grade[u"validTotalCount"].toArray(),
              (QJsonArray{QJsonArray{1, 1, 2}, QJsonArray{1, 1, 2}}));
    EXPECT_EQ(grade[u"nineSubjectCount"].toInt(), 2);
    EXPECT_EQ(grade[u"averageTotal3"].toArray()[2].toInteger(), fixed(60.0 + 60.0 + 50.0));

    const CliRun withoutDeviation = runStats(dir.path(), 2, false);
    ASSERT_EQ(withoutDeviation.exitCode, 0);
    const QJsonObject plain = QJsonDocument::fromJson(withoutDeviation.out).object();
    EXPECT_EQ(plain[u"students"].toArray()[0].toObject()[u"deviation"].toArray()[0].toInt(), 0);
    EXPECT_EQ(plain[u"grade"].toObject()[u"standardDeviation"].toArray()[0].toArray()[2].toInt(),
              0);
}

TEST(StatsCommand, GradeWithoutThreeSubjectScoresFails)
{
    TempDir dir;
    Grade g = threeStudents();
    writeGrade(dir, g);
    const CliRun run = runStats(dir.path(), 1, false); // test 1 is empty
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // The program's own message as the teacher reads it, and nothing from Qt before it.
    EXPECT_EQ(run.err,
              QStringLiteral("成績素点が入力されていません。\n\n    処理を中断します。\n"));
}
