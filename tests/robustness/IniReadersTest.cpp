// The INI readers (settings, class.dat, sheet.dat, print.dat) on damaged copies of
// files the program wrote itself: no crash, every value inside the range the rest of
// the program indexes with, the damaged values usable by the code that reads them
// next, and a save that the reader reads back to the same values.
#include "Checks.h"
#include "Mutations.h"

#include "calc/Statistics.h"
#include "data/Helpers.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/SheetConfig.h"
#include "data/YearFiles.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"
#include "reports/ReportSettings.h"
#include "support/SampleGrade.h"
#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Must agree with the hard-coded "2007年" folders and the "EditYear=2007" text replaced below;
// changing it alone makes those replacements match nothing.
constexpr int Year = 2007;
// Written into the score file's trailer and set as the login code before reading, so OpenScoreFile
// treats the file as the login's own.
constexpr std::int32_t Owner = 4321;

// Damaged copies of `valid`: random edits, then whole lines replaced, stripped of
// "=" or repeated, then `extra` (hand-picked values) as they are.
QList<QByteArray> damagedCopies(const QByteArray &valid, std::uint32_t seed, int count,
                                const QList<QByteArray> &extra = {})
{
    // A fixed seed per test gives the same copies on every run, so the SCOPED_TRACE index of a
    // failure names one reproducible copy.
    mutation::Mutator mutator(seed);
    QList<QByteArray> copies;
    for (int i = 0; i < count; ++i)
        copies.append(i % 3 == 2 ? mutator.mutateLine(valid) : mutator.mutate(valid));
    // The hand-picked values come after the random ones, so their trace indices start at `count`.
    copies.append(extra);
    return copies;
}

// `valid` is taken by value, so the caller's bytes stay intact. Every occurrence is replaced, and
// a line that is not found leaves an unchanged copy that only repeats the valid case.
QByteArray replaced(QByteArray valid, const char *line, const char *by)
{
    return valid.replace(QByteArray(line), QByteArray(by));
}

// ---------------------------------------------------------------------------------
// sheet.dat

Session sheetSession(const TempDir &dir)
{
    Session s = SampleGradeSession({Year, 1, 2, 10, 8});
    s.DataPath = dir.slashed();
    // "段階数=5", "A=10" and "E=100" in the hand-picked cases below only match because of these five
    // bounds.
    s.LevelCount = 5;
    s.LevelBound = {10, 30, 60, 85, 100};
    // Values other than the defaults, so the round trip compares something a reader could lose.
    s.TestLock[2] = QByteArrayLiteral("lock");
    s.UntestedMark[3][2] = NotTestedMark();
    s.DisplayItem[4] = false;
    return s;
}

// What a sheet.dat read decides, in a form that shows the difference when two differ.
QString sheetSummary(const Session &s)
{
    // Names and locks go in as hex so that bytes that are not valid text still compare exactly.
    QStringList parts{QString::number(s.TestNo), QString::number(s.LevelCount)};
    for (const int bound : s.LevelBound)
        parts << QString::number(bound);
    for (int t = 1; t <= sheet::Tests; ++t) {
        parts << QString::fromLatin1(s.TestName[t].toHex())
              << QString::fromLatin1(s.TestLock[t].toHex());
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            parts << (s.UntestedMark[t][subject] == NotTestedMark() ? QStringLiteral("x")
                                                                    : QStringLiteral("o"));
    }
    for (int i = 1; i <= DisplayItems; ++i)
        parts << (s.DisplayItem[i] ? QStringLiteral("1") : QStringLiteral("0"));
    return parts.join(QLatin1Char(' '));
}

TEST(DamagedSheetData, ReadsInsideTheRangesRunsTheStatisticsAndSavesWhatItRead)
{
    TempDir dir;
    Session base = sheetSession(dir);
    ScriptedPrompter quiet;
    // One save gives the program's own bytes, which every damaged copy starts from.
    ASSERT_TRUE(WriteSheetData(base, quiet));
    const QString path = SheetDataPath(base);
    // TempDir reads and writes paths relative to its folder, hence relativeFilePath.
    const QByteArray valid = dir.read(QDir(dir.path()).relativeFilePath(path));
    // Counts at zero, negative, past 26 and at the 32-bit limit, test numbers outside the range,
    // extreme bounds, and an empty file.
    const QList<QByteArray> extra{
        replaced(valid, "段階数=5", "段階数=0"),  replaced(valid, "段階数=5", "段階数=27"),
        replaced(valid, "段階数=5", "段階数=-5"), replaced(valid, "段階数=5", "段階数=2147483647"),
        replaced(valid, "TestNO=1", "TestNO=0"),  replaced(valid, "TestNO=1", "TestNO=16"),
        replaced(valid, "A=10", "A=2147483647"),  replaced(valid, "A=10", "A=-2147483648"),
        replaced(valid, "E=100", "E=-5"),         QByteArray(),
    };
    // One statistics object is reused for every copy.
    auto stats = std::make_unique<GradeStatistics>();
    int index = 0;
    for (const QByteArray &damaged : damagedCopies(valid, 11, 80, extra)) {
        SCOPED_TRACE(index++);
        // Each copy is read over a fresh copy of `base`, so no case inherits the values another
        // case read.
        Session s = base;
        ScriptedPrompter prompter;
        dir.write(QDir(dir.path()).relativeFilePath(path), damaged);
        // The read must succeed on any damage, the empty file included.
        ASSERT_TRUE(ReadSheetData(s, prompter));
        ASSERT_GE(s.TestNo, 1);
        ASSERT_LE(s.TestNo, sheet::Tests);
        ASSERT_GE(s.LevelCount, 1);
        ASSERT_LE(s.LevelCount, 26);
        // The bounds list is resized to match the level count, so `LevelBound[i]` is valid for
        // every level.
        ASSERT_EQ(s.LevelBound.size(), size_t(s.LevelCount));
        for (int t = 1; t <= sheet::Tests; ++t)
            for (int subject = 1; subject <= sheet::Subjects; ++subject)
                ASSERT_EQ(s.UntestedMark[t][subject].size(), 2);

        // The statistics run over whatever was read; with LevelCount 5 the letters must then lie
        // in "A" to "F".
        RunStatistics(s, *stats, prompter, true);
        expectLettersWithinTheTable(s);

        ASSERT_TRUE(WriteSheetData(s, prompter)) << prompter.transcript().toStdString();
        // The copy is read back over `base`, not `s`, so equal summaries show that the save wrote
        // every value read, not leftovers that happened to match.
        Session again = base;
        ASSERT_TRUE(ReadSheetData(again, prompter));
        EXPECT_EQ(sheetSummary(again), sheetSummary(s));
    }
}

// ---------------------------------------------------------------------------------
// class.dat, and the score file it sizes

TEST(DamagedClassData, CountsStayUsableAndAGradeTooLargeIsRefusedWhereverItIsUsed)
{
    TempDir dir;
    ScriptedPrompter quiet;
    {
        Session s = SampleGradeSession({Year, 1, 2, 10, 8});
        s.DataPath = dir.slashed();
        // Slot 0 is not checked; grades 1 to 3 get 2, 3 and 1 classes.
        s.ClassCount = {0, 2, 3, 1};
        s.TeacherName[2][3] = QByteArrayLiteral("Tanaka");
        // class.dat lives in the year folder, which must exist before the write.
        ASSERT_TRUE(QDir().mkpath(dir.path(QStringLiteral("2007年"))));
        ASSERT_TRUE(WriteClassData(s, quiet, Year));
        BuildScorePath(s);
        ASSERT_TRUE(QDir().mkpath(s.GradePath));
        QFile file(ScoreFilePath(s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The score file holds every slot of grade 1; the test below treats slot 18 as its last
        // student.
        ASSERT_TRUE(scorefile::write(file, s.Students, s.slotCount(), Owner));
    }
    const QString classFile = QStringLiteral("2007年/class.dat");
    const QByteArray valid = dir.read(classFile);
    // Kept to prove that no branch below alters the score file.
    const QByteArray scoreFile = dir.read(QStringLiteral("2007年/1年/2007)1_素点.dat"));
    // Oversized, extreme and negative sizes, one followed by a second [Data] section, and grade 1
    // grown to 20 classes.
    const QList<QByteArray> extra{
        replaced(valid, "ClassMax=10", "ClassMax=1000"),
        replaced(valid, "ClassMax=10", "ClassMax=2147483647"),
        replaced(valid, "ClassMax=10", "ClassMax=-5") + "\r\n[Data]\r\nClassMax=60",
        replaced(replaced(valid, "ClassMax=10", "ClassMax=60"), "1年=2", "1年=20"),
        replaced(replaced(valid, "ClassMax=10", "ClassMax=999"), "1年=2", "1年=2147483647"),
        replaced(valid, "1年=2", "1年=-2147483648"),
    };
    auto stats = std::make_unique<GradeStatistics>();
    int index = 0;
    for (const QByteArray &damaged : damagedCopies(valid, 23, 90, extra)) {
        SCOPED_TRACE(index++);
        dir.write(classFile, damaged);
        // A fresh session with the year and login set, so BuildScorePath finds the file and the
        // login owns it.
        Session s;
        s.DataPath = dir.slashed();
        s.EditYear = Year;
        s.LoginCode = Owner;
        ScriptedPrompter prompter;
        ASSERT_TRUE(ReadClassData(s, prompter, Year));
        // A value read as its default is named once, with the file.
        ASSERT_LE(prompter.messages.size(), 1);
        if (!prompter.messages.isEmpty()) {
            EXPECT_TRUE(prompter.messages[0].contains(QStringLiteral("class.dat")));
        }
        // Cleared so that the checks below count only what the open says.
        prompter.messages.clear();
        ASSERT_GE(s.ClassMax, 1);
        ASSERT_LE(s.ClassMax, sheet::MaxSlots);
        for (int g = 1; g <= 3; ++g) {
            ASSERT_GE(s.ClassCount[size_t(g)], 1);
            ASSERT_LE(s.ClassCount[size_t(g)], MaxClasses);
        }

        BuildScorePath(s);
        // The file's last student is in slot 18: a grade with fewer slots would drop
        // students at the next save, so the file is not opened at all.
        const bool fits = GradeFits(s, 1);
        const bool holdsAll = s.slotCount() >= 18;
        // The open succeeds only when the grade fits and still holds slot 18.
        ASSERT_EQ(OpenScoreFile(s, prompter, u"score"), fits && holdsAll);
        if (fits && holdsAll) {
            RunStatistics(s, *stats, prompter, true);
        } else if (fits) {
            EXPECT_EQ(prompter.messages.size(), 1);
            EXPECT_TRUE(prompter.messages.value(0).contains(QStringLiteral("クラス設定")));
        } else {
            // Too large: the one message is TooManySlotsMessage(), and even a forced save must
            // fail.
            EXPECT_EQ(prompter.messages, QStringList{TooManySlotsMessage()});
            s.ScoreChanged = true;
            EXPECT_FALSE(WriteScoreFile(s, prompter));
        }
        // Refused, read or saved, the score file keeps its original bytes.
        EXPECT_EQ(dir.read(QStringLiteral("2007年/1年/2007)1_素点.dat")), scoreFile);

        const bool allFit = GradeFits(s, 1) && GradeFits(s, 2) && GradeFits(s, 3);
        prompter.messages.clear();
        // class.dat is saved only when all three grades fit. A refusal gives the single message
        // and leaves the damaged bytes on disk, so no round trip follows.
        ASSERT_EQ(WriteClassData(s, prompter, Year), allFit);
        if (!allFit) {
            EXPECT_EQ(prompter.messages, QStringList{TooManySlotsMessage()});
            EXPECT_EQ(dir.read(classFile), damaged);
            continue;
        }
        // A fresh session rereads the saved class.dat, which must give back the same sizes and
        // names.
        Session again;
        again.DataPath = s.DataPath;
        ASSERT_TRUE(ReadClassData(again, prompter, Year));
        EXPECT_EQ(again.ClassMax, s.ClassMax);
        EXPECT_EQ(again.ClassCount, s.ClassCount);
        EXPECT_EQ(again.TeacherName, s.TeacherName);
    }
}

// ---------------------------------------------------------------------------------
// the settings file

TEST(DamagedSettings, GradeAndYearStayUsableForThePathsAndTheFileIsWrittenBack)
{
    TempDir dir;
    ScriptedPrompter quiet;
    // The folders come first and are never damaged below: a damaged folder name would
    // send the backup tree outside the test's own folder.
    const QByteArray folders =
        QByteArrayLiteral("[Directory]\r\nDataDir=data\\\r\nBackDir=back\\\r\n");
    // Written before the first read so that the data and backup folders come from these lines.
    dir.write(QStringLiteral("karuten.ini"), folders);
    {
        Session s;
        s.ProgramDir = dir.slashed();
        // The defaults plus the folders, over which the chosen values are set.
        ReadSettings(s, quiet);
        s.EditYear = Year;
        s.EditGrade = 2;
        s.PassWordCode = {-1, 12345, -1, 777, -1, -1};
        s.UseGrade = {-1, 2, -1, 3, -1, -1};
        s.EntryDirection = false;
        s.PrinterName = QStringLiteral("教室のプリンタ");
        s.PrintOrientation = QStringLiteral("横");
        ASSERT_TRUE(WriteSettings(s, quiet));
    }
    // Relies on the written file starting with exactly `folders`; only the rest is damaged.
    const QByteArray valid = dir.read(QStringLiteral("karuten.ini")).mid(folders.size());
    // Years at the 32-bit limits and grades above and below the three allowed.
    const QList<QByteArray> extra{
        replaced(valid, "EditYear=2007", "EditYear=-2147483648"),
        replaced(valid, "EditYear=2007", "EditYear=2147483647"),
        replaced(valid, "EditGrade=2", "EditGrade=259"),
        replaced(valid, "EditGrade=2", "EditGrade=-1"),
    };
    int index = 0;
    for (const QByteArray &damaged : damagedCopies(valid, 37, 90, extra)) {
        SCOPED_TRACE(index++);
        // The damage always comes after the intact folder section.
        dir.write(QStringLiteral("karuten.ini"), folders + damaged);
        Session s;
        s.ProgramDir = dir.slashed();
        ScriptedPrompter prompter;
        ReadSettings(s, prompter);
        ASSERT_GE(s.EditGrade, 1);
        ASSERT_LE(s.EditGrade, 3);
        // -1 is the only value allowed outside 1 to 9999.
        ASSERT_TRUE(s.EditYear == -1 || (s.EditYear >= 1 && s.EditYear <= 9999)) << s.EditYear;
        BuildScorePath(s);
        // The name built from any grade and year read still carries the score file's suffix.
        EXPECT_TRUE(s.ScoreFileName.endsWith(QStringLiteral("_素点.dat")));

        // The save must succeed on whatever was read, and a reread must give every value the paths
        // and dialogs use.
        ASSERT_TRUE(WriteSettings(s, prompter)) << prompter.transcript().toStdString();
        Session again;
        again.ProgramDir = s.ProgramDir;
        ReadSettings(again, prompter);
        EXPECT_EQ(again.EditYear, s.EditYear);
        EXPECT_EQ(again.EditGrade, s.EditGrade);
        EXPECT_EQ(again.PassWordCode, s.PassWordCode);
        EXPECT_EQ(again.UseGrade, s.UseGrade);
        EXPECT_EQ(again.EntryDirection, s.EntryDirection);
        EXPECT_EQ(again.PaperSize, s.PaperSize);
        EXPECT_EQ(again.PaperBin, s.PaperBin);
        EXPECT_EQ(again.DataPath, s.DataPath);
        EXPECT_EQ(again.BackPath, s.BackPath);
    }
}

// ---------------------------------------------------------------------------------
// print.dat

TEST(DamagedReportSettings, ValuesStayInTheDialogsRangesAndSurviveASave)
{
    // One fixed date for every read, so any default derived from it is the same in every case.
    const QDate today(2025, 6, 1);
    ReportSettings chosen = DefaultReportSettings(today);
    // Values other than the defaults, including a class choice at index 20 and texts with
    // non-ASCII characters and "|".
    chosen.reportChosen = {false, true, true, false, true, false, true};
    chosen.classChosen[2] = chosen.classChosen[20] = true;
    chosen.rankBasis = 3;
    chosen.duplex = true;
    chosen.copies = 12;
    chosen.sheetPaper = QStringLiteral("A4");
    chosen.parentNameIndex = 2;
    chosen.reflectionColumn = false;
    chosen.schoolName = QStringLiteral("髙橋第一");
    chosen.remarks = QStringLiteral("①|～");
    ProfileFile written;
    WriteReportSettings(written, chosen);
    const QByteArray valid = written.bytes();
    // The undamaged bytes must give back exactly the chosen settings before any damage is judged.
    ASSERT_EQ(ReadReportSettings(written, today), chosen);

    // Copies at the 32-bit limits, an unknown and a lower-case paper name, and every line ending
    // "=2" set to -5 or 3.
    const QList<QByteArray> extra{
        replaced(valid, "=12", "=2147483647"), replaced(valid, "=12", "=-2147483648"),
        replaced(valid, "=A4", "=C9"),         replaced(valid, "=A4", "=b5"),
        replaced(valid, "=2\r", "=-5\r"),      replaced(valid, "=2\r", "=3\r"),
    };
    int index = 0;
    for (const QByteArray &damaged : damagedCopies(valid, 41, 300, extra)) {
        SCOPED_TRACE(index++);
        ProfileFile file;
        file.setBytes(damaged);
        const ReportSettings read = ReadReportSettings(file, today);
        ASSERT_TRUE(read.rankBasis == 3 || read.rankBasis == 5 || read.rankBasis == 9);
        ASSERT_GE(read.copies, 1);
        ASSERT_LE(read.copies, 99);
        ASSERT_GE(read.eraYear, 1);
        ASSERT_LE(read.eraYear, 99);
        ASSERT_GE(read.parentNameIndex, 0);
        ASSERT_LE(read.parentNameIndex, 2);
        // Any other paper name, "b5" and "C9" included, must come out as one of the two.
        ASSERT_TRUE(read.sheetPaper == u"B5" || read.sheetPaper == u"A4")
            << read.sheetPaper.toStdString();

        // Undecodable bytes in a text become "?" at the first save; from then on a
        // save and a load keep every setting.
        WriteReportSettings(file, read);
        // A second save and load must change nothing further.
        const ReportSettings saved = ReadReportSettings(file, today);
        WriteReportSettings(file, saved);
        EXPECT_EQ(ReadReportSettings(file, today), saved);
        // Values that hold no text must survive even the first save.
        EXPECT_EQ(saved.copies, read.copies);
        EXPECT_EQ(saved.reportChosen, read.reportChosen);
        EXPECT_EQ(saved.classChosen, read.classChosen);
        EXPECT_EQ(saved.sheetPaper, read.sheetPaper);
    }
}

// ---------------------------------------------------------------------------------
// the INI layer itself

TEST(DamagedProfileFile, KeepsEveryByteAndReadsBackWhatItWrote)
{
    TempDir dir;
    Session s = sheetSession(dir);
    ScriptedPrompter quiet;
    // The sheet.dat the program writes serves as real INI input for the layer below it.
    ASSERT_TRUE(WriteSheetData(s, quiet));
    const QByteArray valid = dir.read(QDir(dir.path()).relativeFilePath(SheetDataPath(s)));
    int index = 0;
    for (const QByteArray &damaged : damagedCopies(valid, 53, 300)) {
        SCOPED_TRACE(index++);
        ProfileFile ini;
        ini.setBytes(damaged);
        // Loading then saving with no change gives back the damaged bytes unchanged.
        ASSERT_EQ(ini.bytes(), damaged);
        // An existing key, a bytes value in another section, and a section the file does not have.
        ini.writeInt(QStringLiteral("Test"), QStringLiteral("TestNO"), 7);
        ini.writeBytes(QStringLiteral("階級"), QStringLiteral("A"), QByteArrayLiteral("-3"));
        ini.writeString(QStringLiteral("新しい節"), QStringLiteral("鍵"), QStringLiteral("値"));
        ProfileFile reread;
        reread.setBytes(ini.bytes());
        // Sections and keys are looked up without regard to case: "test" and "testno" find "Test"
        // and "TestNO".
        EXPECT_EQ(reread.readInt(QStringLiteral("test"), QStringLiteral("testno"), 0), 7);
        // A value written as the bytes "-3" reads back as the integer -3.
        EXPECT_EQ(reread.readInt(QStringLiteral("階級"), QStringLiteral("a"), 0), -3);
        EXPECT_EQ(reread.readString(QStringLiteral("新しい節"), QStringLiteral("鍵"), {}),
                  QStringLiteral("値"));
    }
}

} // namespace
