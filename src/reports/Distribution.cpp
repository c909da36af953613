/*
 * Draws a grade's distribution report in one print document. Page 1 holds the subject frequency
 * tables, by sex and for both sexes, plus the totals table; page 2 holds the class averages,
 * followed by the bar chart either below them or on a further page. All drawing goes through
 * PageWriter, whose PageUnits turn mm from the left and row numbers below a 10 mm margin into
 * pixels. Captions use the bold gothic font and values the mincho font, and each table sets its
 * own font before it writes.
 */
#include "reports/Distribution.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "printing/DrawingSurface.h"
#include "reports/ClassReport.h"
#include "reports/DistributionGraph.h"
#include "reports/PageModel.h"

#include <algorithm>
#include <initializer_list>

namespace {

using printing::DrawingSurface;
using printing::FontSpec;
using printing::PenSpec;

constexpr int SubjectTableLastColumn = 16; // rules from 11 to 199 mm
constexpr int TotalTableLastColumn = 12;   // rules from 11 to 155 mm
// Index of the top band; columns print the bands from it down to band 0.
constexpr int MaxBand = stats::Bands - 1;

FontSpec headingFont()
{
    return FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 0, true};
}

FontSpec bodyFont()
{
    return FontSpec{QStringLiteral("ＭＳ 明朝"), 10};
}

QString gradeAndTest(const Session &session)
{
    const QString testName = (session.TestNo >= 1 && session.TestNo <= sheet::Tests)
                                 ? cp932::toDisplay(session.TestName[session.TestNo])
                                 : QString();
    return QStringLiteral("第") + FullWidthDigits(session.EditGrade) + QStringLiteral("学年　") +
           testName + QStringLiteral("テスト");
}

QString number(int value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char(' '));
}

// A count of students: " ---" for nobody.
QString countText(int value, int width)
{
    return value == 0 ? NoneMark() : number(value, width);
}

// A highest or lowest score: " ---" when there was none.
QString extremeText(int value, int width)
{
    // Either sentinel prints the none mark, so the sentinel numbers never reach the page.
    return value == stats::NoMaximum || value == stats::NoMinimum ? NoneMark()
                                                                  : number(value, width);
}

// Writing on one page of the report: texts at mm from the left on rows of 4.5 mm
// below a 10 mm margin, rules and the tables' lines.
struct PageWriter
{
    explicit PageWriter(DrawingSurface &target)
        : surface(target), units(target.dpiX(), target.dpiY(), 10.0, 4.5)
    {}

    void text(double xMm, int row, const QString &text)
    {
        surface.drawText({units.x(xMm), units.rowTop(row)}, text);
    }
    void rules(int lastColumn, std::initializer_list<int> rows, int pen)
    {
        for (int row : rows)
            DrawRule(surface, units, row, lastColumn, pen);
    }
    // A line down from the top of row `fromRow` to the top of row `toRow`.
    void verticalLine(double xMm, int fromRow, int toRow, int pen)
    {
        surface.setPen(PenSpec{pen});
        const int x = units.x(xMm);
        // ruleY of the row above marks the top of a row, so a line over rows 2 to 19 starts at the
        // top of row 2 and stops at the top of row 19.
        surface.drawLine({x, units.ruleY(fromRow - 1)}, {x, units.ruleY(toRow - 1)});
    }
    void columnLines(int fromRow, int toRow)
    {
        // Thick lines close the label column and the table. Thin lines at 44, 63, … 177 mm, 19 mm
        // apart, split the nine subjects, each of which holds a 男子 and a 女子 column.
        for (double x : {11.0, 25.0, 199.0})
            verticalLine(x, fromRow, toRow, 3);
        for (int i = 0; i < 8; ++i)
            verticalLine(44 + 19 * i, fromRow, toRow, 2);
    }
    void subjectCaptions(int row)
    {
        static const char16_t *const captions[] = {u"国　語", u"社　会", u"数　学",
                                                   u"理　科", u"英　語", u"音　楽",
                                                   u"美　術", u"保　体", u"技　家"};
        surface.setFont(headingFont());
        text(14, row, QStringLiteral("教 科"));
        for (int i = 1; i <= sheet::Subjects; ++i)
            text(DistColumns[2 * i - 1] + 3, row, QString::fromUtf16(captions[i - 1]));
    }
    void bandLabels(int firstRow, int width, double xMm)
    {
        surface.setFont(headingFont());
        const QStringList labels = BandLabels(width);
        for (int i = 0; i < labels.size(); ++i)
            text(xMm + 1.5, firstRow + i, labels[i]);
    }

    DrawingSurface &surface;
    const PageUnits units;
};

// One column of a subject table: the average, the bands from the top, the count, the
// highest and the lowest score.
struct SubjectColumn
{
    FixedPoint average;
    std::array<int, stats::Bands> bands;
    int count;
    int highest;
    int lowest;
};

// Average and count are read at class index 0, the grade as a whole, as drawAveragesTable treats
// index 0; maxima and minima have no class index.
SubjectColumn subjectColumn(const GradeStatistics &stats, int subject, int sex)
{
    const auto s = static_cast<size_t>(subject);
    const auto g = static_cast<size_t>(sex);
    SubjectColumn column{stats.average[s][0][g],
                         {},
                         stats.count[s][0][g],
                         stats.maxScore[s][g],
                         stats.minScore[s][g]};
    for (size_t d = 0; d < stats::Bands; ++d)
        column.bands[d] = stats.band[s][d][g];
    return column;
}

// The values of one column from row `first` (the average) down: subjects with band
// counts four characters wide, totals with five.
void drawColumnValues(PageWriter &page, double xMm, int first, const SubjectColumn &column,
                      int width)
{
    // A width of 5 marks a totals column, which also gets a three-character average.
    const bool total = width == 5;
    page.text(xMm, first, AverageText(column.average, total ? 3 : 2));
    for (int d = MaxBand; d >= 0; --d)
        page.text(xMm, first + 1 + MaxBand - d,
                  number(column.bands[static_cast<size_t>(d)], width));
    page.text(xMm, first + 12, countText(column.count, width));
    page.text(xMm, first + 13, extremeText(column.highest, width));
    page.text(xMm, first + 14, extremeText(column.lowest, width));
}

// The frequency table of the nine subjects with its caption row at `top`: by sex, or
// for both sexes together.
void drawSubjectTable(PageWriter &page, const GradeStatistics &stats, int top, bool bySex)
{
    const int b = top - 2; // the rows below are those of the table by sex
    page.rules(SubjectTableLastColumn, {b + 1, b + 3, b + 18}, 3);
    page.rules(SubjectTableLastColumn, {b + 2, b + 4, b + 15, b + 16}, 2);
    page.columnLines(b + 2, b + 19);
    page.subjectCaptions(b + 2);
    for (int i = 1; i <= sheet::Subjects; ++i) {
        const double x = DistColumns[2 * i - 1];
        if (bySex) {
            page.text(x, b + 3, QStringLiteral("男子"));
            page.text(DistColumns[2 * i], b + 3, QStringLiteral("女子"));
        } else {
            page.text(x + 3, b + 3, QStringLiteral("全　体"));
        }
    }
    page.text(12.5, b + 4, QStringLiteral(" 平均"));
    // Subject bands are always 10 points wide; the totals table takes its widths from the
    // statistics.
    page.bandLabels(b + 5, 10, 11);

    page.surface.setFont(bodyFont());
    for (int i = 1; i <= sheet::Subjects; ++i) {
        if (bySex) {
            for (int g = 0; g < 2; ++g)
                drawColumnValues(page, DistColumns[2 * i - 1 + g], b + 4,
                                 subjectColumn(stats, i, g), 4);
        } else {
            drawColumnValues(page, DistColumns[2 * i - 1] + 4, b + 4,
                             subjectColumn(stats, i, stats::BothSexes), 4);
        }
    }
}

// The three- and five-subject totals, rows 42 to 58.
void drawTotalsTable(PageWriter &page, const GradeStatistics &stats)
{
    page.rules(TotalTableLastColumn, {41, 43, 58}, 3);
    page.rules(TotalTableLastColumn, {42, 44, 55, 56}, 2);
    for (double x : {11.0, 34.0, 82.0, 107.0, 155.0})
        page.verticalLine(x, 42, 59, 3);
    // These thin lines start at row 43, below the 三教科 and 五教科 captions, so they do not cut through
    // them.
    for (double x : {62.0, 135.0})
        page.verticalLine(x, 43, 59, 2);

    page.surface.setFont(headingFont());
    page.text(49, 42, QStringLiteral("三教科"));
    page.text(122, 42, QStringLiteral("五教科"));
    static const char16_t *const sexes[] = {u"男子", u"女子", u"全体"};
    for (int t = 0; t < 2; ++t) {
        for (int g = 0; g < stats::SexGroups; ++g)
            page.text(TotalColumns[static_cast<size_t>(1 + 4 * t + g)] + 2, 43,
                      QString::fromUtf16(sexes[g]));
    }
    page.text(17, 44, QStringLiteral("平　均"));
    page.text(90, 44, QStringLiteral("平　均"));
    page.bandLabels(45, stats.bandWidth[1], 13);
    page.bandLabels(45, stats.bandWidth[2], 86);

    page.surface.setFont(bodyFont());
    for (int t = 1; t <= 2; ++t) {
        // Totals sit after the subjects in maxScore, minScore and band: Subjects + 1 for the
        // three-subject total and Subjects + 2 for the five-subject total. Their averages and
        // counts come from their own arrays.
        const auto row = static_cast<size_t>(sheet::Subjects + t);
        const auto &averages = t == 1 ? stats.averageTotal3 : stats.averageTotal5;
        for (size_t g = 0; g < stats::SexGroups; ++g) {
            SubjectColumn column{averages[g],
                                 {},
                                 stats.validTotalCount[static_cast<size_t>(t)][g],
                                 stats.maxScore[row][g],
                                 stats.minScore[row][g]};
            for (size_t d = 0; d < stats::Bands; ++d)
                column.bands[d] = stats.band[row][d][g];
            drawColumnValues(page, TotalColumns[4 * static_cast<size_t>(t - 1) + 1 + g], 44, column,
                             5);
        }
    }
}

void drawTablesPage(PageWriter &page, const Session &session, const GradeStatistics &stats)
{
    page.surface.setFont(headingFont());
    // The title line takes row 0, above both tables, and names the grade and test.
    page.text(11, 0, QStringLiteral("◆◆◆◆　度 数 分 布 表　◆◆◆◆　　") + gradeAndTest(session));
    drawSubjectTable(page, stats, 2, true);
    drawSubjectTable(page, stats, 22, false);
    drawTotalsTable(page, stats);
}

// The class averages of `classes` classes with the caption row at `top`: by sex, or
// for both sexes together.
void drawAveragesTable(PageWriter &page, const GradeStatistics &stats, int classes, int top,
                       bool bySex)
{
    const int b = top - 2;
    const int n = classes;
    // With n classes and top 2: captions on row 2, sex labels on row 3, classes on rows 4 to n +
    // 3, and the grade average on row n + 4.
    page.rules(SubjectTableLastColumn, {b + 1, b + 3, b + n + 4}, 3);
    page.rules(SubjectTableLastColumn, {b + 2, b + n + 3}, 2);
    page.columnLines(b + 2, b + n + 5);
    page.subjectCaptions(b + 2);
    for (int i = 1; i <= sheet::Subjects; ++i) {
        if (bySex) {
            page.text(DistColumns[2 * i - 1], b + 3, QStringLiteral("男子"));
            page.text(DistColumns[2 * i], b + 3, QStringLiteral("女子"));
        } else {
            page.text(DistColumns[2 * i - 1] + 3, b + 3, QStringLiteral("全　体"));
        }
    }
    for (int c = 1; c <= n; ++c)
        page.text(13, b + 3 + c, FullWidthDigits(c) + QStringLiteral("組"));
    page.text(13, b + n + 4, QStringLiteral("平均"));

    page.surface.setFont(bodyFont());
    for (int i = 1; i <= sheet::Subjects; ++i) {
        const auto &bySubject = stats.average[static_cast<size_t>(i)];
        for (int c = 0; c <= n; ++c) {
            // Class 0 is the grade: its row comes after the classes.
            const int row = c == 0 ? b + n + 4 : b + 3 + c;
            const auto &averages = bySubject[static_cast<size_t>(c)];
            if (bySex) {
                for (int g = 0; g < 2; ++g)
                    page.text(DistColumns[2 * i - 1 + g], row,
                              AverageText(averages[static_cast<size_t>(g)], 2));
            } else {
                page.text(DistColumns[2 * i - 1] + 4, row,
                          AverageText(averages[stats::BothSexes], 2));
            }
        }
    }
}

void drawAveragesPage(PageWriter &page, const Session &session, const GradeStatistics &stats,
                      int classes)
{
    page.surface.setFont(headingFont());
    page.text(11, 0,
              QStringLiteral("◆◆◆◆　教科別　クラス別平均点　一覧表　◆◆◆◆　　") +
                  gradeAndTest(session));
    drawAveragesTable(page, stats, classes, 2, true);
    // The second table starts four rows after the first ends; e.g. with 5 classes the first fills
    // rows 2 to 9 and the second rows 13 to 20.
    drawAveragesTable(page, stats, classes, classes + 8, false);
}

int classCount(const Session &session)
{
    if (session.EditGrade < 1 || session.EditGrade > 3)
        return 0;
    // Clamped to GradeStatistics::MaxClassIndex so the averages table never reads past its class
    // index; an out-of-range grade gives 0 classes and only the grade average row.
    return std::clamp(session.ClassCount.at(session.EditGrade), 0, GradeStatistics::MaxClassIndex);
}

void drawDocument(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                  const GradeStatistics &stats)
{
    PageWriter tables(target.surface());
    drawTablesPage(tables, session, stats);
    target.newPage();

    const int classes = classCount(session);
    PageWriter averages(target.surface());
    drawAveragesPage(averages, session, stats, classes);
    // Without any charted subject, the graph's status text and any extra page are both skipped.
    if (ChartedSubjects(stats).empty())
        return;

    prompter.status(QStringLiteral("　度数分布グラフを印刷しています"));
    // The averages end at the foot of their last row; more than six classes reach
    // where the graph stands, which then takes a page of its own.
    const double averagesEndMm = 10 + (2 * classes + 11) * 4.5 - 0.5;
    double titleTop = GraphTitleTopMm;
    if (averagesEndMm >= GraphTitleTopMm) {
        target.newPage();
        // On its own page the graph's title starts at the 10 mm margin.
        titleTop = 10;
    }
    // A new PageWriter reads the surface again after newPage.
    PageWriter graph(target.surface());
    graph.surface.setFont(headingFont());
    DrawDistributionGraph(
        graph.surface, graph.units, stats,
        QStringLiteral("◆◆◆◆　教科別 度数分布グラフ　◆◆◆◆　　") + gradeAndTest(session), titleTop);
}

} // namespace

QStringList BandLabels(int width)
{
    // Widths of 10 or less use two-digit band parts. Width 10 gives "   100", then "90～99" down to
    // " 0～ 9"; width 20 gives "     200", then "180～199" down to "  0～ 19".
    const bool narrow = width == 10 || width * 10 < 99;
    const int digits = narrow ? 2 : 3;
    QStringList labels;
    labels << (narrow ? QStringLiteral("   ") : QStringLiteral("     ")) +
                  QString::number(width * 10);
    for (int d = MaxBand - 1; d >= 0; --d) {
        const auto part = [digits](int value) {
            return (QStringLiteral("   ") + QString::number(value)).right(digits);
        };
        labels << part(width * d) + QStringLiteral("～") + part(width * (d + 1) - 1);
    }
    labels << QStringLiteral("人　数") << QStringLiteral("最高点") << QStringLiteral("最低点");
    return labels;
}

QString AverageText(FixedPoint average, int width)
{
    if (average <= 0)
        return NoneMark();
    // Adding half a tenth before dividing by a tenth of the unit rounds half up: 72.35 becomes 724
    // tenths, printed as 72.4.
    const FixedPoint tenths = (average + FixedPointUnit / 20) / (FixedPointUnit / 10);
    return (QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10))
        .rightJustified(width, QLatin1Char(' '));
}

bool PrintDistribution(const Session &session, const GradeStatistics &stats, Prompter &prompter,
                       printing::PrintTarget &target)
{
    // drawDocument runs inside PrintDocument, which clears the status at the end, including the
    // graph's status text if that replaced this one.
    return PrintDocument(target, prompter, QStringLiteral("度数分布表"),
                         QStringLiteral("　度数分布表を印刷しています。"),
                         [&] { drawDocument(target, prompter, session, stats); });
}
