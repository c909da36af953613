#include "reports/ReportSettings.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"

namespace {

const QString Print = QStringLiteral("印刷");
const QString List = QStringLiteral("一覧表");
const QString Distribution = QStringLiteral("度数分布");
const QString Cover = QStringLiteral("表紙");

QByteArray onMark()
{
    return cp932::bytesOf("○");
}

QByteArray offMark()
{
    return cp932::bytesOf("×");
}

// One two-byte mark per item; a mark that is missing or anything but "○" is off.
template <size_t N> void readMarks(const QByteArray &marks, std::array<bool, N> &out, size_t first)
{
    const QByteArray on = onMark();
    for (size_t i = first; i < N; ++i)
        out[i] = marks.mid(static_cast<qsizetype>(2 * (i - first)), 2) == on;
}

template <size_t N> QByteArray writeMarks(const std::array<bool, N> &items, size_t first)
{
    QByteArray marks;
    for (size_t i = first; i < N; ++i)
        marks += items[i] ? onMark() : offMark();
    return marks;
}

int rankBasisFromText(const QString &text)
{
    if (text == QStringLiteral("３教科"))
        return 3;
    if (text == QStringLiteral("５教科"))
        return 5;
    return 9;
}

QString rankBasisText(int basis)
{
    if (basis == 3)
        return QStringLiteral("３教科");
    if (basis == 5)
        return QStringLiteral("５教科");
    return QStringLiteral("全教科");
}

} // namespace

EraYear JapaneseEra(QDate date)
{
    if (date >= QDate(2019, 5, 1))
        return {QStringLiteral("令和"), date.year() - 2018};
    if (date >= QDate(1989, 1, 8))
        return {QStringLiteral("平成"), date.year() - 1988};
    return {QStringLiteral("昭和"), date.year() - 1925};
}

ReportSettings DefaultReportSettings(QDate today)
{
    ReportSettings settings;
    // The era goes with its year: "平成" beside the year of 令和 would date the
    // distribution sheets wrongly.
    const EraYear era = JapaneseEra(today);
    settings.eraText = era.era;
    settings.eraYear = era.year;
    return settings;
}

QString ReportSettingsPath(const Session &session)
{
    return session.DataPath + QString::number(session.EditYear) + QStringLiteral("年/") +
           QString::number(session.EditGrade) + QStringLiteral("年/print.dat");
}

ReportSettings ReadReportSettings(const ProfileFile &file, QDate today)
{
    ReportSettings s = DefaultReportSettings(today);
    if (const auto marks = file.value(Print, QStringLiteral("設定")))
        readMarks(*marks, s.reportChosen, 0);
    s.rankBasis = rankBasisFromText(
        file.readString(Print, QStringLiteral("順位表"), rankBasisText(s.rankBasis)));
    s.duplex = file.readString(Print, QStringLiteral("両面印刷"), QStringLiteral("片面")) !=
               QStringLiteral("片面");
    // The dialog's spin box holds 1 to 99; a wild number in the file must not start
    // thousands of print jobs.
    s.copies = std::clamp(file.readInt(Print, QStringLiteral("印刷部数"), 1), 1, 99);
    // The print run asks for "B5" or "A4" by name; any other word would print the
    // student sheets on neither paper.
    if (file.readString(Print, QStringLiteral("印刷サイズ"), s.sheetPaper) == u"A4")
        s.sheetPaper = QStringLiteral("A4");
    if (const auto marks = file.value(List, QStringLiteral("クラス別")))
        readMarks(*marks, s.classChosen, 1);
    s.gradeText = file.readString(Distribution, QStringLiteral("ComboBox0"), s.gradeText);
    s.eraText = file.readString(Distribution, QStringLiteral("ComboBox1"), s.eraText);
    s.monthText = file.readString(Distribution, QStringLiteral("ComboBox2"), s.monthText);
    s.eraYear = std::clamp(file.readInt(Distribution, QStringLiteral("年"), s.eraYear), 1, 99);
    s.reflectionColumn = file.readString(Distribution, QStringLiteral("反省欄"),
                                         QStringLiteral("あり")) != QStringLiteral("なし");
    s.parentNameIndex = std::clamp(file.readInt(Distribution, QStringLiteral("保護者欄"), 0), 0, 2);
    s.schoolName = file.readString(Cover, QStringLiteral("学校名"), s.schoolName);
    s.remarks = file.readString(Cover, QStringLiteral("備考"), s.remarks);
    return s;
}

void WriteReportSettings(ProfileFile &file, const ReportSettings &s)
{
    file.writeBytes(Print, QStringLiteral("設定"), writeMarks(s.reportChosen, 0));
    file.writeString(Print, QStringLiteral("順位表"), rankBasisText(s.rankBasis));
    file.writeString(Print, QStringLiteral("両面印刷"),
                     s.duplex ? QStringLiteral("両面") : QStringLiteral("片面"));
    file.writeInt(Print, QStringLiteral("印刷部数"), s.copies);
    file.writeString(Print, QStringLiteral("印刷サイズ"), s.sheetPaper);
    file.writeBytes(List, QStringLiteral("クラス別"), writeMarks(s.classChosen, 1));
    // Texts typed by the teacher may hold characters code page 932 lacks; those
    // become "?" here rather than making the whole save fail.
    file.writeBytes(Distribution, QStringLiteral("ComboBox0"), cp932::fromDisplay(s.gradeText));
    file.writeBytes(Distribution, QStringLiteral("ComboBox1"), cp932::fromDisplay(s.eraText));
    file.writeBytes(Distribution, QStringLiteral("ComboBox2"), cp932::fromDisplay(s.monthText));
    file.writeInt(Distribution, QStringLiteral("年"), s.eraYear);
    file.writeString(Distribution, QStringLiteral("反省欄"),
                     s.reflectionColumn ? QStringLiteral("あり") : QStringLiteral("なし"));
    file.writeInt(Distribution, QStringLiteral("保護者欄"), s.parentNameIndex);
    file.writeBytes(Cover, QStringLiteral("学校名"), cp932::fromDisplay(s.schoolName));
    file.writeBytes(Cover, QStringLiteral("備考"), cp932::fromDisplay(s.remarks));
}

bool LoadReportSettings(const Session &session, Prompter &prompter, QDate today,
                        ReportSettings &settings)
{
    ProfileFile file;
    if (!file.load(ReportSettingsPath(session))) {
        settings = DefaultReportSettings(today);
        prompter.message(
            QStringLiteral("印刷設定（print.dat）が読めません。\n初期設定を使います。"));
        return false;
    }
    settings = ReadReportSettings(file, today);
    return true;
}

QString ReportSettingsNotSavedMessage()
{
    return QStringLiteral("印刷設定（print.dat）が読めないため、保存しませんでした。\n"
                          "ファイルを確認してください。");
}

bool SaveReportSettings(const Session &session, Prompter &prompter, const ReportSettings &settings)
{
    const QString path = ReportSettingsPath(session);
    ProfileFile file;
    // The file holds sections this dialog does not own (the raw-score print keeps its
    // settings here); one that cannot be read is left whole rather than rewritten
    // without them.
    if (!file.load(path)) {
        prompter.message(ReportSettingsNotSavedMessage());
        return false;
    }
    WriteReportSettings(file, settings);
    if (!file.save(path)) {
        prompter.message(QStringLiteral("ファイルの書き込みに失敗しました。"));
        return false;
    }
    return true;
}
