// The sample school year: its shape as the program reads it back, the same bytes on
// every run, the guest's access, and karuten-cli sample followed by stats and print.
#include "support/AppFixture.h"

#include "data/Passwords.h"
#include "data/SampleYear.h"
#include "data/ScoreFile.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"
#include "support/Processes.h"

#include "platform/Cp932.h"
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

namespace {

// The sample year every test writes and reads back.
constexpr int Year = 2025;

// Writes the sample year into dir from the given year, student count and seed. A failed write is
// reported with the prompter's transcript, but the session is returned anyway.
Session writeSample(const TempDir &dir, const SampleYearShape &shape)
{
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;
    EXPECT_TRUE(WriteSampleYear(session, prompter, shape)) << prompter.transcript().toStdString();
    return session;
}

// Reads one grade's score file. The path holds the year, the grade and the year that grade
// entered, so grade 3 of 2025 is "2025年/3年/2023)3_素点.dat".
scorefile::Contents readGrade(const TempDir &dir, int grade)
{
    scorefile::Contents contents;
    const QString path = dir.path(
        QStringLiteral("%1年/%2年/%3)%2_素点.dat").arg(Year).arg(grade).arg(Year - grade + 1));
    EXPECT_EQ(scorefile::read(path, contents), scorefile::ReadStatus::Ok) << path.toStdString();
    return contents;
}

// Every file below `dir` by its relative path, with its bytes.
std::map<QString, QByteArray> filesBelow(const TempDir &dir)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The map key keeps the leading slash left by mid(dir.path().size()), as in
        // "/2025年/class.dat", while read gets the path without it.
        files[path.mid(dir.path().size())] = dir.read(path.mid(dir.path().size() + 1));
    }
    return files;
}

// A stored score is 0 to 100 or the absent mark.
bool isScore(std::int16_t value)
{
    return (value >= 0 && value <= 100) || value == sheet::Absent;
}

TEST(SampleYear, ClassesTeachersAndTestsAsTheProgramReadsThem)
{
    TempDir dir;
    // 105 students make three classes in each grade.
    writeSample(dir, {Year, 105, 1});
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;
    // Class data is read first; EditYear and EditGrade then pick which grade's sheet data is read.
    ASSERT_TRUE(ReadClassData(session, prompter, Year));
    EXPECT_EQ(session.ClassMax, sample::SlotsPerClass);
    for (int grade = 1; grade <= 3; ++grade) {
        ASSERT_EQ(session.ClassCount[static_cast<size_t>(grade)], 3);
        for (int c = 1; c <= 3; ++c)
            EXPECT_FALSE(session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(c)]
                             .trimmed()
                             .isEmpty());
        session.EditYear = Year;
        session.EditGrade = static_cast<std::uint8_t>(grade);
        ASSERT_TRUE(ReadSheetData(session, prompter));
        for (int t = 1; t <= sheet::Tests; ++t)
            for (int s = 1; s <= sheet::Subjects; ++s) {
                // Only one test and subject pair carries the not-tested mark; every other pair
                // carries the tested mark.
                const bool untested = t == sample::UntestedTest && s == sample::UntestedSubject;
                EXPECT_EQ(session.UntestedMark[t][s], untested ? NotTestedMark() : TestedMark());
            }
        EXPECT_EQ(session.TestName[1], DefaultTestName(1));
    }
}

TEST(SampleYear, EveryGradeHasItsStudentsInClassBlocksWithScoresInThreeTests)
{
    TempDir dir;
    writeSample(dir, {Year, 105, 1});
    for (int grade = 1; grade <= 3; ++grade) {
        SCOPED_TRACE(grade);
        const scorefile::Contents sheet = readGrade(dir, grade);
        // Each class has SlotsPerClass slots, so three classes make three times as many records.
        EXPECT_EQ(sheet.recordCount, 3 * sample::SlotsPerClass);
        EXPECT_EQ(sheet.fileCode, sample::OwnerCode);
        int students = 0, girls = 0, absences = 0, scores = 0;
        long long sum = 0;
        for (int slot = 1; slot <= sheet.recordCount; ++slot) {
            const StudentRecord &r = sheet.records[static_cast<size_t>(slot)];
            // Slots are laid out in class blocks: slot s belongs to class (s − 1) / SlotsPerClass
            // + 1 with number (s − 1) % SlotsPerClass + 1. Slots past StudentsPerClass in a block
            // stay unused.
            const int c = (slot - 1) / sample::SlotsPerClass + 1;
            const int number = (slot - 1) % sample::SlotsPerClass + 1;
            if (number > sample::StudentsPerClass) {
                EXPECT_FALSE(r.inUse()) << "slot " << slot;
                continue;
            }
            ++students;
            girls += r.Sex % 10 == 1;
            // A grade's class code is class × 100 + number; class 2, number 7 is 207.
            EXPECT_EQ(r.ClassNo[static_cast<size_t>(grade)], c * 100 + number);
            // Grades not yet reached hold -9. The current and earlier grades hold a class code
            // with hundreds 1 to 3 and a nonzero number.
            for (int earlier = 1; earlier <= 3; ++earlier) {
                const int code = r.ClassNo[static_cast<size_t>(earlier)];
                const bool classOfThatGrade = code / 100 >= 1 && code / 100 <= 3 && code % 100 >= 1;
                EXPECT_EQ(earlier > grade ? code == -9 : classOfThatGrade, true) << code;
            }
            EXPECT_TRUE(cp932::decode(r.Name.toByteArray()).has_value());
            EXPECT_FALSE(r.Name.toByteArray().trimmed().isEmpty()) << "slot " << slot;
            EXPECT_FALSE(r.Kana.toByteArray().trimmed().isEmpty()) << "slot " << slot;
            for (int t = 1; t <= sheet::Tests; ++t)
                for (int s = 1; s <= sheet::Subjects; ++s) {
                    const std::int16_t v = r.Score[static_cast<size_t>(t)][static_cast<size_t>(s)];
                    // The student who left sat the first term's tests only.
                    const bool scored =
                        t <= sample::ScoredTests && !(r.Sex >= 10 && t == 3) &&
                        !(t == sample::UntestedTest && s == sample::UntestedSubject);
                    // Unscored cells must hold the nothing-entered value, not zero or the absent
                    // mark.
                    if (!scored) {
                        EXPECT_EQ(v, sheet::NothingEntered) << slot << " " << t << " " << s;
                        continue;
                    }
                    EXPECT_TRUE(isScore(v)) << slot << " " << t << " " << s << ": " << v;
                    absences += v == sheet::Absent;
                    if (v >= 0) {
                        ++scores;
                        sum += v;
                    }
                }
        }
        // Loose bounds keep the sample plausible: roughly balanced sexes, some absences but fewer
        // than one per twenty scores, and a mean between 50 and 75.
        EXPECT_EQ(students, 105);
        EXPECT_GT(girls, 30);
        EXPECT_LT(girls, 75);
        EXPECT_GT(absences, 0);
        EXPECT_LT(absences, scores / 20);
        const long long mean = sum / scores;
        EXPECT_TRUE(mean >= 50 && mean <= 75) << mean;
    }
}

TEST(SampleYear, HoldsTheOddCasesOfRealRosters)
{
    TempDir dir;
    writeSample(dir, {Year, 105, 1});
    QStringList names, readings;
    int leavers = 0;
    for (int grade = 1; grade <= 3; ++grade) {
        const scorefile::Contents sheet = readGrade(dir, grade);
        QSet<QString> namesOfGrade;
        for (int slot = 1; slot <= sheet.recordCount; ++slot) {
            const StudentRecord &r = sheet.records[static_cast<size_t>(slot)];
            if (!r.inUse())
                continue;
            // Names are compared after display conversion and trimming, so padding cannot hide a
            // repeat within a grade.
            const QString name = cp932::toDisplay(r.Name.toByteArray()).trimmed();
            EXPECT_FALSE(namesOfGrade.contains(name))
                << "twice in one grade: " << name.toStdString();
            namesOfGrade.insert(name);
            names << name;
            readings << cp932::toDisplay(r.Kana.toByteArray()).trimmed();
            if (r.Sex >= 10) {
                ++leavers;
                EXPECT_EQ(grade, 2);
            }
        }
    }
    // There is exactly one leaver, in grade 2. Two students share a name told apart by a trailing
    // circled digit, one reading is in half-width kana, and at least one name uses 髙 or 﨑.
    EXPECT_EQ(leavers, 1);
    EXPECT_TRUE(names.contains(QStringLiteral("鈴木　翔太①")));
    EXPECT_TRUE(names.contains(QStringLiteral("鈴木　翔太②")));
    EXPECT_TRUE(readings.contains(QStringLiteral("ｲﾄｳ ｹﾝﾀ")));
    EXPECT_TRUE(names.join(QString()).contains(u'髙') || names.join(QString()).contains(u'﨑'));
}

TEST(SampleYear, IsTheSameOnEveryRunAndFollowsTheSeed)
{
    TempDir first, second, otherSeed;
    writeSample(first, {Year, 105, 1});
    writeSample(second, {Year, 105, 1});
    writeSample(otherSeed, {Year, 105, 2});
    // The same year and seed give byte-identical trees; seed 2 changes at least grade 1's score
    // file.
    const auto files = filesBelow(first);
    EXPECT_EQ(files.size(), 7u); // class.dat, and sheet.dat and the score file of each grade
    EXPECT_TRUE(files == filesBelow(second));
    const auto other = filesBelow(otherSeed);
    // The key carries the leading slash that filesBelow keeps; grade 1 entered in the sample year
    // itself.
    const QString scoreFile = QStringLiteral("/%1年/1年/%1)1_素点.dat").arg(Year);
    ASSERT_EQ(other.count(scoreFile), 1u);
    EXPECT_NE(other.at(scoreFile), files.at(scoreFile));
}

TEST(SampleYear, ClassesFollowTheNumberOfStudents)
{
    // A class holds at most 35 students here: 35 fit one class, 36 need two, and 700 fill 20.
    for (const auto &[students, classes] : {std::pair{1, 1}, {35, 1}, {36, 2}, {700, 20}}) {
        TempDir dir;
        writeSample(dir, {Year, students, 1});
        Session session = sessionIn(dir);
        // Read without a prompter. Grade 3 is checked for its class count and for exactly as many
        // used slots as students.
        ASSERT_TRUE(ReadClassData(session, Year));
        EXPECT_EQ(session.ClassCount[3], classes) << students;
        const scorefile::Contents sheet = readGrade(dir, 3);
        int inUse = 0;
        for (int slot = 1; slot <= sheet.recordCount; ++slot)
            inUse += sheet.records[static_cast<size_t>(slot)].inUse();
        EXPECT_EQ(inUse, students);
    }
}

// The guest opens the sample for score work; a teacher's own password does not.
TEST(SampleYear, OpensForTheGuestWithoutAPassword)
{
    TempDir dir;
    writeSample(dir, {Year, 105, 1});
    Session session = sessionIn(dir);
    ScriptedPrompter prompter;
    ASSERT_TRUE(ReadClassData(session, prompter, Year));
    session.EditYear = Year;
    session.EditGrade = 2;
    BuildScorePath(session);
    // The guest login, with alternate code 0, opens the sample's grade 2 score file.
    session.LoginCode = GuestCode;
    session.LoginAltCode = 0;
    EXPECT_TRUE(OpenScoreFile(session, prompter, u"score")) << prompter.transcript().toStdString();
    session.LoginCode = *PasswordCode(QStringLiteral("sensei"));
    session.LoginAltCode = *AltPasswordCode(QStringLiteral("sensei"));
    // A teacher's own password does not match the sample's owner code, and the last message says
    // the passwords do not match.
    EXPECT_FALSE(OpenScoreFile(session, prompter, u"score"));
    EXPECT_EQ(prompter.messages.last(), QStringLiteral("パスワードが一致しません。"));
}

// Command line for the sample command into dir for the test year, with any extra options appended.
QStringList sampleArgs(const TempDir &dir, const QStringList &extra = {})
{
    return QStringList{QStringLiteral("sample"), QStringLiteral("--data"), dir.path(),
                       QStringLiteral("--year"), QString::number(Year)} +
           extra;
}

TEST(SampleCommand, WritesAYearThatStatsAndPrintWorkOn)
{
    TempDir dir;
    const CliRun sample = RunCli(sampleArgs(dir));
    ASSERT_EQ(sample.exitCode, 0) << sample.err.toStdString();
    EXPECT_TRUE(sample.err.isEmpty()) << sample.err.toStdString();

    // The guest password opens the sample from the command line too, and stats prints a JSON
    // object with a "grade" key.
    const CliRun stats = RunCli(GradeCommand(QStringLiteral("stats"), dir.path(), Year, 2, 1,
                                             QString::fromUtf16(GuestPassword)));
    ASSERT_EQ(stats.exitCode, 0) << stats.err.toStdString();
    EXPECT_TRUE(QJsonDocument::fromJson(stats.out).object().contains(QStringLiteral("grade")));

    const QString pdf = dir.path(QStringLiteral("list.pdf"));
    // Prints a report to PDF; more than 1000 bytes shows the report has content.
    const CliRun print =
        RunCli(GradeCommand(QStringLiteral("print"), dir.path(), Year, 3, 3,
                            QString::fromUtf16(GuestPassword)) +
               QStringList{QStringLiteral("--report"), QStringLiteral("grade-list"),
                           QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // The report dialog finds every class chosen, so the sample prints at once.
    for (const char *grade : {"1年", "2年", "3年"})
        EXPECT_TRUE(
            dir.read(QStringLiteral("%1年/%2/print.dat").arg(Year).arg(QString::fromUtf8(grade)))
                .contains(cp932::bytesOf("クラス別=○○○")))
            << grade;
}

TEST(SampleCommand, RefusesAYearWithDataAndBadOptions)
{
    TempDir dir;
    // A second sample into a year that already has data exits with 1 and leaves class.dat as it
    // was.
    ASSERT_EQ(RunCli(sampleArgs(dir)).exitCode, 0);
    const QByteArray before = dir.read(QStringLiteral("2025年/class.dat"));
    const CliRun again =
        RunCli(sampleArgs(dir, {QStringLiteral("--students"), QStringLiteral("40")}));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already has data"))) << again.err.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("2025年/class.dat")), before);

    TempDir other;
    // Student counts of 0, 701 or a non-number are refused with exit code 1 and a message naming
    // the option, so the accepted range is 1 to 700.
    for (const QString &students :
         {QStringLiteral("0"), QStringLiteral("701"), QStringLiteral("x")}) {
        const CliRun bad = RunCli(sampleArgs(other, {QStringLiteral("--students"), students}));
        EXPECT_EQ(bad.exitCode, 1) << students.toStdString();
        EXPECT_TRUE(bad.err.startsWith(QStringLiteral("karuten-cli: --students")))
            << bad.err.toStdString();
    }
}

} // namespace
