/*
 * Builds the grade workbook as plain sheets of cells and writes it through WriteXlsx.
 * BuildGradeWorkbook reads the progress-table entries of the session's test and walks each class's
 * student slots. It adds every student to that class's sheet and to the grade sheet, which carries
 * an extra class column. summarySheet turns the statistics into one row per subject and per total,
 * each with its band counts. ChooseAndExportGradeWorkbook asks for a path and passes it to
 * ExportGradeWorkbook, which runs the statistics first and builds and writes the sheets only when
 * they succeed.
 */
#include "reports/GradeWorkbook.h"

#include "calc/Statistics.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "reports/ProgressTable.h"
#include "reports/XlsxWriter.h"
#include "roster/RosterFields.h"

#include <QRegularExpression>

#include <memory>

namespace {

// Indexed by subject number minus one (1..9); TotalNames is indexed by total number minus one
// (1..3).
const char16_t *const SubjectNames[] = {u"国語", u"社会", u"数学", u"理科", u"英語",
                                        u"音楽", u"美術", u"保体", u"技家"};
const char16_t *const TotalNames[] = {u"三教科", u"五教科", u"全教科"};

QString subjectName(int s)
{
    return QString::fromUtf16(SubjectNames[s - 1]);
}
QString totalName(int k)
{
    return QString::fromUtf16(TotalNames[k - 1]);
}

// A figure of the progress table as a cell: a number, "欠" for an absence, empty for
// nothing.
WorkbookCell figureCell(int value)
{
    // Absences become text and blanks stay empty, so spreadsheet sums over a column count only
    // real numbers.
    if (value == progress::Absent)
        return WorkbookAbsentText();
    if (value == progress::None)
        return std::monostate{};
    return static_cast<double>(value);
}

WorkbookCell levelCell(char level)
{
    // char may be signed, so any value at or below zero counts as no level. Any other value
    // becomes a one-character text cell.
    if (level <= 0)
        return std::monostate{};
    return QString(QLatin1Char(level));
}

WorkbookCell textCell(const QString &text)
{
    if (text.isEmpty())
        return std::monostate{};
    return text;
}

// The titles and widths of the student columns after the name columns.
void addFigureTitles(WorkbookSheet &sheet)
{
    // Each title pushes its width too, which keeps columnWidths at one per title as WorkbookSheet
    // expects.
    const auto add = [&sheet](const QString &title, double width) {
        sheet.titles << title;
        sheet.columnWidths.push_back(width);
    };
    // Column order: nine scores; for each total its value then its rank; nine subject deviations;
    // three total deviations; nine subject levels; three total levels. That makes 39 columns,
    // matched cell for cell by addFigures.
    for (int s = 1; s <= sheet::Subjects; ++s)
        add(subjectName(s), 6);
    for (int k = 1; k <= sheet::Totals; ++k) {
        add(totalName(k), 7);
        add(totalName(k) + QStringLiteral("順位"), 9);
    }
    for (int s = 1; s <= sheet::Subjects; ++s)
        add(subjectName(s) + QStringLiteral("偏差値"), 10);
    for (int k = 1; k <= sheet::Totals; ++k)
        add(totalName(k) + QStringLiteral("偏差値"), 11);
    for (int s = 1; s <= sheet::Subjects; ++s)
        add(subjectName(s) + QStringLiteral("段階"), 8);
    for (int k = 1; k <= sheet::Totals; ++k)
        add(totalName(k) + QStringLiteral("段階"), 9);
}

void addFigures(std::vector<WorkbookCell> &row, const ProgressEntry &e)
{
    // Same sequence as addFigureTitles. A change to one must be mirrored in the other, or cells
    // land under the wrong titles.
    for (int s = 1; s <= sheet::Subjects; ++s)
        row.push_back(figureCell(e.score[s]));
    for (int k = 1; k <= sheet::Totals; ++k) {
        row.push_back(figureCell(e.total[k]));
        row.push_back(figureCell(e.totalRank[k]));
    }
    for (int s = 1; s <= sheet::Subjects; ++s)
        row.push_back(figureCell(e.deviation[s]));
    for (int k = 1; k <= sheet::Totals; ++k)
        row.push_back(figureCell(e.totalDeviation[k]));
    for (int s = 1; s <= sheet::Subjects; ++s)
        row.push_back(levelCell(e.subjectLevel[s]));
    for (int k = 1; k <= sheet::Totals; ++k)
        row.push_back(levelCell(e.totalLevel[k]));
}

WorkbookSheet studentSheet(const QString &name, bool withClass)
{
    WorkbookSheet sheet;
    sheet.name = name;
    if (withClass) {
        sheet.titles << QStringLiteral("組");
        sheet.columnWidths.push_back(4);
    }
    sheet.titles << QStringLiteral("番号") << QStringLiteral("性別") << QStringLiteral("氏名")
                 << QStringLiteral("ふりがな");
    sheet.columnWidths.insert(sheet.columnWidths.end(), {5, 5, 16, 22});
    // Freezes exactly the identifying columns added so far: five with the class column, four
    // without.
    sheet.frozenColumns = static_cast<int>(sheet.columnWidths.size());
    addFigureTitles(sheet);
    return sheet;
}

std::vector<WorkbookCell> studentRow(const Session &session, int slot, const ProgressEntry &entry,
                                     bool withClass)
{
    const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
    // The class code packs class and number as class × 100 + number, so 312 splits into class 3
    // and number 12.
    const int code = student.ClassNo[session.EditGrade];
    std::vector<WorkbookCell> row;
    if (withClass)
        row.push_back(static_cast<double>(code / 100));
    row.push_back(static_cast<double>(code % 100));
    row.push_back(roster::sexText(student.Sex));
    // Names are stored as code page 932 bytes. They are converted and trimmed, and become an empty
    // cell when nothing remains.
    row.push_back(textCell(cp932::toDisplay(student.Name.toByteArray()).trimmed()));
    row.push_back(textCell(cp932::toDisplay(student.Kana.toByteArray()).trimmed()));
    addFigures(row, entry);
    return row;
}

// The distribution's band captions: 0～9, 10～19, ... and the top band open upward.
QString bandCaption(int band, int width)
{
    // The last band has no upper bound: width 10 gives "90～". Band 2 of width 10 gives "20～29".
    if (band == stats::Bands - 1)
        return QString::number(band * width) + QStringLiteral("～");
    return QString::number(band * width) + QStringLiteral("～") +
           QString::number((band + 1) * width - 1);
}

WorkbookSheet summarySheet(const GradeStatistics &stats)
{
    WorkbookSheet sheet;
    sheet.name = QStringLiteral("集計");
    sheet.titles << QStringLiteral("教科") << QStringLiteral("人数") << QStringLiteral("平均")
                 << QStringLiteral("最高") << QStringLiteral("最低") << QStringLiteral("満点");
    sheet.columnWidths = {8, 6, 7, 6, 6, 6};
    sheet.frozenColumns = 1;
    // The band columns are titled with a subject's ranges; the totals' ranges follow
    // under the figures.
    for (int b = 0; b < stats::Bands; ++b) {
        sheet.titles << bandCaption(b, 10);
        sheet.columnWidths.push_back(9);
    }
    constexpr int both = stats::BothSexes;
    // Averages are fixed-point values, so dividing by FixedPointUnit gives the decimal value.
    const auto points = [](FixedPoint value) {
        return WorkbookCell(static_cast<double>(value) / FixedPointUnit);
    };
    const auto extreme = [](int value) {
        // A negative value or the NoMinimum marker leaves the cell empty instead of showing the
        // marker as a score.
        return value < 0 || value == stats::NoMinimum ? WorkbookCell()
                                                      : WorkbookCell(double(value));
    };
    for (int s = 1; s <= sheet::Subjects; ++s) {
        const int count = stats.count[s][0][both];
        std::vector<WorkbookCell> row{subjectName(s), double(count)};
        // With no students the average cell stays empty rather than showing zero.
        row.push_back(count > 0 ? points(stats.average[s][0][both]) : WorkbookCell());
        row.push_back(extreme(stats.maxScore[s][both]));
        row.push_back(extreme(stats.minScore[s][both]));
        row.push_back(double(stats.fullMarks[s]));
        for (int b = 0; b < stats::Bands; ++b)
            row.push_back(double(stats.band[s][b][both]));
        sheet.rows.push_back(row);
    }
    for (int k = 1; k <= sheet::Totals; ++k) {
        // The last total, all nine subjects, takes its count from nineSubjectCount and has no
        // average, highest or lowest here. Three empty cells keep its band counts in the same
        // columns as the other rows.
        const int count =
            k < sheet::Totals ? stats.validTotalCount[k][both] : stats.nineSubjectCount;
        std::vector<WorkbookCell> row{totalName(k), double(count)};
        if (k < sheet::Totals) {
            row.push_back(points(k == 1 ? stats.averageTotal3[both] : stats.averageTotal5[both]));
            row.push_back(extreme(stats.maxScore[sheet::Subjects + k][both]));
            row.push_back(extreme(stats.minScore[sheet::Subjects + k][both]));
        } else {
            row.insert(row.end(), 3, WorkbookCell());
        }
        // For a total, the 満点 column shows ten band widths, the whole range its bands cover.
        row.push_back(double(stats.bandWidth[k] * 10));
        for (int b = 0; b < stats::Bands; ++b)
            row.push_back(double(stats.band[sheet::Subjects + k][b][both]));
        sheet.rows.push_back(row);
    }
    // The totals' bands are a tenth of their full marks wide.
    sheet.rows.emplace_back();
    sheet.rows.push_back({QStringLiteral("合計の度数の範囲")});
    for (int k = 1; k <= sheet::Totals; ++k) {
        std::vector<WorkbookCell> row{totalName(k)};
        // Five empty cells skip the columns 人数 to 満点, so each range caption lands in the band
        // column it describes.
        row.insert(row.end(), 5, WorkbookCell());
        for (int b = 0; b < stats::Bands; ++b)
            row.push_back(bandCaption(b, std::max(stats.bandWidth[k], 1)));
        sheet.rows.push_back(row);
    }
    return sheet;
}

} // namespace

QString WorkbookAbsentText()
{
    return QStringLiteral("欠");
}

std::vector<WorkbookSheet> BuildGradeWorkbook(const Session &session, const GradeStatistics &stats)
{
    // The figures read as the progress table reads them: the same cells for absences
    // and blanks, and the totals' deviation values computed alike.
    std::vector<WorkbookSheet> sheets;
    // The grade sheet is filled during the class loop and appended after all class sheets,
    // followed by the summary.
    WorkbookSheet grade = studentSheet(QStringLiteral("学年"), true);
    const std::vector<ProgressEntry> entries = CurrentTestEntries(session);
    // Capped at MaxClasses, whatever count the session holds.
    const int classes = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    for (int c = 1; c <= classes; ++c) {
        WorkbookSheet sheet = studentSheet(QString::number(c) + QStringLiteral("組"), false);
        for (int slot : ClassStudentSlots(session, c)) {
            // Entries are indexed by student slot, the same index used for session.Students.
            const ProgressEntry &entry = entries[static_cast<size_t>(slot)];
            sheet.rows.push_back(studentRow(session, slot, entry, false));
            grade.rows.push_back(studentRow(session, slot, entry, true));
        }
        sheets.push_back(std::move(sheet));
    }
    sheets.push_back(std::move(grade));
    sheets.push_back(summarySheet(stats));
    return sheets;
}

QString DefaultWorkbookName(const Session &session)
{
    // The test number is clamped into 1..Tests before TestName is indexed.
    const int test = std::clamp(session.TestNo, 1, sheet::Tests);
    QString name = QString::number(session.EditYear) + QStringLiteral("年度_") +
                   QString::number(session.EditGrade) + QStringLiteral("年_") +
                   cp932::toDisplay(session.TestName[static_cast<size_t>(test)]).trimmed() +
                   QStringLiteral(".xlsx");
    // Characters a file name cannot hold on one system or the other.
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]"));
    // Backslash, slash, colon, asterisk, question mark, quote, angle brackets, bar and any
    // whitespace each become an underscore.
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

bool ExportGradeWorkbook(Session &session, Prompter &prompter, const QString &path)
{
    auto stats = std::make_unique<GradeStatistics>();
    // When the statistics do not complete, nothing is built or written and false is returned.
    if (!RunStatistics(session, *stats, prompter, true))
        return false;
    QString error;
    if (!WriteXlsx(path, BuildGradeWorkbook(session, *stats), error)) {
        // The error text from WriteXlsx is shown below the path.
        prompter.message(QStringLiteral("エクセルファイルを書き込めませんでした。\n") + path +
                         QStringLiteral("\n") + error);
        return false;
    }
    return true;
}

bool ChooseAndExportGradeWorkbook(Session &session, Prompter &prompter)
{
    // Checked before any dialog opens, so the teacher is not asked for a path that cannot be used.
    if (!XlsxAvailable()) {
        prompter.message(QStringLiteral("この版のカルテンはエクセル出力ができません。"));
        return false;
    }
    QString path = prompter.chooseSaveFile(QStringLiteral("エクセル出力"),
                                           session.GradePath + DefaultWorkbookName(session),
                                           QStringLiteral("Excel (*.xlsx)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return false;
    // The suffix is compared case-insensitively, so "a.XLSX" is kept as it is while "a" becomes
    // "a.xlsx".
    if (!path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        path += QLatin1String(".xlsx");
    if (!ExportGradeWorkbook(session, prompter, path))
        return false;
    prompter.message(QStringLiteral("エクセルファイルを書き込みました。\n") + path);
    return true;
}
