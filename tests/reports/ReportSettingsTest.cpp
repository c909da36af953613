// print.dat: the defaults, a file as Windows installations leave it, the round trip.
#include "reports/ReportSettings.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/ScriptedPrompter.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Every load, read and default below takes this date, so the era text and era year the tests
// expect come from it; changing the date changes those expectations.
const QDate Today(2025, 6, 1); // 令和 7

// Encodes a UTF-8 literal as code page 932 so the test files hold the bytes a Windows installation
// writes, not UTF-8.
QByteArray sjis(const char *utf8)
{
    return cp932::bytesOf(utf8);
}

// A grade of 2025 whose data folder is `dir`; print.dat goes to "2025年/<grade>年/".
Session gradeOf2025(const TempDir &dir, int grade)
{
    Session session;
    session.DataPath = dir.slashed();
    session.EditYear = 2025;
    // EditGrade is a std::uint8_t, so the int argument is narrowed explicitly.
    session.EditGrade = static_cast<std::uint8_t>(grade);
    return session;
}

TEST(ReportSettings, MissingFileGivesEveryDefault)
{
    TempDir dir;
    Session session = gradeOf2025(dir, 1);
    ScriptedPrompter prompter;
    ReportSettings settings;
    // A non-default copy count is set first so the check further down (copies == 1) proves the
    // load overwrites the caller's values and does not just leave them.
    settings.copies = 42;
    ASSERT_TRUE(LoadReportSettings(session, prompter, Today, settings));
    // A missing print.dat is not an error: nothing is shown to the user and the load reports
    // success.
    EXPECT_TRUE(prompter.shown.isEmpty());

    const std::array<bool, 7> reports = {true, true, false, true, true, true, false}; // ○○×○○○×
    EXPECT_EQ(settings.reportChosen, reports);
    // No class is chosen by default: the result must equal a default-constructed ClassChoice.
    EXPECT_EQ(settings.classChosen, ClassChoice{});
    EXPECT_EQ(settings.rankBasis, 5);
    EXPECT_FALSE(settings.duplex);
    EXPECT_EQ(settings.copies, 1);
    EXPECT_EQ(settings.sheetPaper, QStringLiteral("B5"));
    EXPECT_EQ(settings.gradeText, QString());
    EXPECT_EQ(settings.monthText, QString());
    // Era text and era year are derived from Today, not stored constants.
    EXPECT_EQ(settings.eraText, QStringLiteral("令和"));
    EXPECT_EQ(settings.eraYear, 7);
    EXPECT_TRUE(settings.reflectionColumn);
    EXPECT_EQ(settings.parentNameIndex, 0);
    EXPECT_EQ(settings.schoolName, QString());
    EXPECT_EQ(settings.remarks, QString());
}

TEST(ReportSettings, EraFollowsTheDate)
{
    // The era boundary: 2019-04-30 is still 平成 31 and 2019-05-01 is 令和 1.
    EXPECT_EQ(JapaneseEra(QDate(2019, 4, 30)).era, QStringLiteral("平成"));
    EXPECT_EQ(JapaneseEra(QDate(2019, 4, 30)).year, 31);
    EXPECT_EQ(JapaneseEra(QDate(2019, 5, 1)).era, QStringLiteral("令和"));
    EXPECT_EQ(JapaneseEra(QDate(2019, 5, 1)).year, 1);
    // 2008 falls in 平成, 20 years after it began.
    EXPECT_EQ(JapaneseEra(QDate(2008, 3, 1)).year, 20);
}

TEST(ReportSettings, ReadsAWindowsFile)
{
    ProfileFile file;
    // CRLF lines in cp932 across the sections 印刷, 一覧表, 度数分布 and 表紙; the grade key is spelled
    // combobox0 while the others use ComboBox, and the grade is still expected to be read.
    file.setBytes("[" + sjis("印刷") + "]\r\n" + sjis("設定=×○○××○○") + "\r\n" +
                  sjis("順位表=３教科") + "\r\n" + sjis("両面印刷=両面") + "\r\n" +
                  sjis("印刷部数=3") + "\r\n" + sjis("印刷サイズ=A4") + "\r\n[" + sjis("一覧表") +
                  "]\r\n" + sjis("クラス別=○×○") + "\r\n[" + sjis("度数分布") +
                  "]\r\ncombobox0=" + sjis("第２学年") + "\r\nComboBox1=" + sjis("平成") +
                  "\r\nComboBox2=" + sjis("５月") + "\r\n" + sjis("年=20") + "\r\n" +
                  sjis("反省欄=なし") + "\r\n" + sjis("保護者欄=2") + "\r\n[" + sjis("表紙") +
                  "]\r\n" + sjis("学校名=第一") + "\r\n" + sjis("備考=一行目|二行目"));
    const ReportSettings s = ReadReportSettings(file, Today);
    // 設定 maps mark by mark: × gives false and ○ gives true, so ×○○××○○ becomes false, true, true,
    // false, false, true, true.
    const std::array<bool, 7> reports = {false, true, true, false, false, true, true};
    EXPECT_EQ(s.reportChosen, reports);
    // A short mark string leaves the classes after it off.
    EXPECT_TRUE(s.classChosen[1]);
    // classChosen is indexed from 1: ○×○ sets class 1, clears class 2 and sets class 3.
    EXPECT_FALSE(s.classChosen[2]);
    EXPECT_TRUE(s.classChosen[3]);
    EXPECT_FALSE(s.classChosen[4]);
    // The full-width ３ in ３教科 reads as a rank basis of 3.
    EXPECT_EQ(s.rankBasis, 3);
    EXPECT_TRUE(s.duplex);
    EXPECT_EQ(s.copies, 3);
    EXPECT_EQ(s.sheetPaper, QStringLiteral("A4"));
    EXPECT_EQ(s.gradeText, QStringLiteral("第２学年"));
    EXPECT_EQ(s.eraText, QStringLiteral("平成"));
    EXPECT_EQ(s.monthText, QStringLiteral("５月"));
    EXPECT_EQ(s.eraYear, 20);
    // 反省欄=なし turns the reflection column off.
    EXPECT_FALSE(s.reflectionColumn);
    EXPECT_EQ(s.parentNameIndex, 2);
    EXPECT_EQ(s.schoolName, QStringLiteral("第一"));
    // The | in 備考 is kept as it stands in remarks.
    EXPECT_EQ(s.remarks, QStringLiteral("一行目|二行目"));
}

TEST(ReportSettings, OddValuesReadAsTheDialogWouldTakeThem)
{
    struct Case
    {
        const char *key;
        const char *value;
        std::function<bool(const ReportSettings &)> holds;
    };
    // Each case writes one key into the 印刷 section and checks the single field that key feeds.
    const Case cases[] = {
        {"順位表", "７教科", [](const ReportSettings &s) { return s.rankBasis == 9; }},
        {"両面印刷", "", [](const ReportSettings &s) { return s.duplex; }},
        {"両面印刷", "片面", [](const ReportSettings &s) { return !s.duplex; }},
        // The copies box holds 1 to 99: a stray number must not start a thousand jobs.
        {"印刷部数", "5000", [](const ReportSettings &s) { return s.copies == 99; }},
        {"印刷部数", "0", [](const ReportSettings &s) { return s.copies == 1; }},
        {"印刷部数", "abc", [](const ReportSettings &s) { return s.copies == 1; }},
    };
    for (const Case &c : cases) {
        ProfileFile file;
        file.setBytes("[" + sjis("印刷") + "]\r\n" + sjis(c.key) + "=" + sjis(c.value) + "\r\n");
        // The key and value are streamed so a failure names its case, since all cases run inside
        // one test.
        EXPECT_TRUE(c.holds(ReadReportSettings(file, Today))) << c.key << "=" << c.value;
    }
}

TEST(ReportSettings, SaveThenLoadKeepsEverythingAndTheOtherSections)
{
    TempDir dir;
    Session session = gradeOf2025(dir, 3);
    // A section the settings code does not own; it is written before the save so the save must
    // keep it.
    const QByteArray rawScoreSection = "[" + sjis("素点") + "]\r\nTop=12\r\n";
    dir.write(QStringLiteral("2025年/3年/print.dat"), rawScoreSection);

    ReportSettings saved = DefaultReportSettings(Today);
    saved.reportChosen = {false, false, true, false, false, false, true};
    // Classes 1 and 20 are chosen, so the saved mark string must run from class 1 to class 20.
    saved.classChosen[1] = saved.classChosen[20] = true;
    saved.rankBasis = 9;
    saved.duplex = true;
    saved.copies = 12;
    saved.sheetPaper = QStringLiteral("A4");
    saved.eraText = QStringLiteral("平成");
    saved.eraYear = 31;
    saved.reflectionColumn = false;
    saved.parentNameIndex = 1;
    // 髙 and ① exist in code page 932 but not in plain Shift_JIS, so they test the encoding in both
    // directions.
    saved.schoolName = QStringLiteral("髙田");
    saved.remarks = QStringLiteral("①|②");

    ScriptedPrompter prompter;
    ASSERT_TRUE(SaveReportSettings(session, prompter, saved));
    ReportSettings loaded;
    ASSERT_TRUE(LoadReportSettings(session, prompter, Today, loaded));
    // Whole-struct equality: every field survives the save and the load.
    EXPECT_EQ(loaded, saved);
    const QByteArray bytes = dir.read(QStringLiteral("2025年/3年/print.dat"));
    // The foreign section must stay first and unchanged.
    EXPECT_TRUE(bytes.startsWith(rawScoreSection));
    // ○ for class 1, eighteen × for classes 2 to 19, then ○ for class 20.
    EXPECT_TRUE(bytes.contains(sjis("クラス別=○××××××××××××××××××○")));
    EXPECT_TRUE(prompter.shown.isEmpty());
}

TEST(ReportSettings, FailedSaveSaysSoAndBrokenFileGivesDefaults)
{
    TempDir dir;
    Session session = gradeOf2025(dir, 1);
    ScriptedPrompter prompter;
    // The grade folder is a file: nothing can be written below it.
    dir.write(QStringLiteral("2025年/1年"), "x");
    EXPECT_FALSE(SaveReportSettings(session, prompter, DefaultReportSettings(Today)));
    // The failed save shows exactly one message, and this is its text.
    EXPECT_EQ(prompter.messages, QStringList{QStringLiteral("ファイルの書き込みに失敗しました。")});

    session.EditGrade = 2;
    // One byte over ProfileFile::MaxFileSize is enough to make the load fail.
    dir.write(QStringLiteral("2025年/2年/print.dat"),
              QByteArray(ProfileFile::MaxFileSize + 1, 'x'));
    ReportSettings settings;
    // Copies is set to 7 first, so the equality check below proves a failed load resets everything
    // to the defaults.
    settings.copies = 7;
    EXPECT_FALSE(LoadReportSettings(session, prompter, Today, settings));
    EXPECT_EQ(settings, DefaultReportSettings(Today));
    // The failed load adds a second message, so a broken file is also reported to the user.
    EXPECT_EQ(prompter.messages.size(), 2);
}

} // namespace
