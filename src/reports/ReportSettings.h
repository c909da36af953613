// The report dialog's settings, kept per grade in "print.dat": which reports and
// classes to print, the rank basis, duplex, copies, the paper of the student sheets,
// and the texts of the distribution sheets and their cover.
#pragma once

#include "reports/ClassReport.h"

#include <QDate>
#include <QString>
#include <array>

struct Session;
class Prompter;
class ProfileFile;

struct ReportSettings
{
    static constexpr int Reports = 7; // CheckBox0 .. CheckBox6

    std::array<bool, Reports> reportChosen{true, true, false, true, true, true, false};
    ClassChoice classChosen{};
    int rankBasis = 5; // 3, 5 or 9
    bool duplex = false;
    int copies = 1;                            // 1..99
    QString sheetPaper = QStringLiteral("B5"); // "B5" or "A4"
    QString gradeText;                         // 度数分布 ComboBox0
    QString eraText = QStringLiteral("平成");  // ComboBox1
    QString monthText;                         // ComboBox2
    int eraYear = 1;                           // 年
    bool reflectionColumn = true;              // 反省欄 "あり"
    int parentNameIndex = 0;                   // 保護者欄 0..2
    QString schoolName;                        // 表紙 学校名
    QString remarks;                           // 表紙 備考, lines joined with "|"

    bool operator==(const ReportSettings &) const = default;
};

// The Japanese era in force on `date` and the year within it (2019-05-01 is 令和 1).
struct EraYear
{
    QString era;
    int year;
};
EraYear JapaneseEra(QDate date);

// The defaults of a grade without print.dat; the distribution sheets' date is that of
// `today`.
ReportSettings DefaultReportSettings(QDate today);

// "<DataPath><EditYear>年/<EditGrade>年/print.dat".
QString ReportSettingsPath(const Session &session);

// Reads every key over the defaults; a missing key keeps its default.
ReportSettings ReadReportSettings(const ProfileFile &file, QDate today);
// Writes every key, keeping the other sections of the file (the raw-score print's).
void WriteReportSettings(ProfileFile &file, const ReportSettings &settings);

// The dialog's load: a missing file gives the defaults; an unreadable or oversized one
// gives the defaults after telling the teacher, and returns false.
bool LoadReportSettings(const Session &session, Prompter &prompter, QDate today,
                        ReportSettings &settings);
// 設定保存: on failure "ファイルの書き込みに失敗しました。" and the old file stays whole.
// A print.dat that exists but cannot be read is not replaced (its other sections would
// be lost): ReportSettingsNotSavedMessage() and false.
bool SaveReportSettings(const Session &session, Prompter &prompter, const ReportSettings &settings);
QString ReportSettingsNotSavedMessage();
