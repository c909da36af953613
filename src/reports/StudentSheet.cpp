/*
 * Turns a grade's statistics into the one-page score-distribution sheet handed to students, and
 * prints it. SheetFiguresFromStatistics gathers each column's band counts, highest score, average
 * and the sitting counts, and SheetTextsFromSettings takes the heading and footer texts from the
 * settings. DrawStudentSheet lays both out in millimetres: for every column, ComputeLadder turns
 * the band counts into cumulative percentages, which are drawn as ticks down a vertical line, with
 * the average circled and joined across the columns. PrintStudentSheets sets paper and copies and
 * wraps the drawing in one print document.
 */
#include "reports/StudentSheet.h"
#include "calc/Statistics.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "printing/DrawingSurface.h"
#include "printing/MillimetreCanvas.h"
#include "reports/ReportSettings.h"

#include <algorithm>
#include <cmath>

namespace {

using printing::BrushStyle;
using printing::MillimetreCanvas;
using printing::PenStyle;

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// The graph runs from 0 % at 28 mm down to 100 % at 161 mm.
double heightOf(double percent)
{
    // Each percent is 1.33 mm, so 10 % steps lie 13.3 mm apart, matching the dotted grid and the
    // scale labels.
    return 28 + 1.33 * percent;
}

// Rounds half up for the non-negative percentages passed here: 42.5 gives 43, 42.49 gives 42.
int wholePercent(double value)
{
    return static_cast<int>(std::trunc(value + 0.5));
}

// Pads on the left to `width` single-byte positions of the code page 932 text, as the
// sheet's fixed-width heading was laid out.
QString padLeft(const QString &text, int width)
{
    // Full-width characters take two bytes in code page 932, so "第１学年" counts as 8 and gets two
    // spaces before it at width 10.
    const auto bytes = static_cast<int>(cp932::fromDisplay(text).size());
    return QString(std::max(0, width - bytes), QLatin1Char(' ')) + text;
}

QString threeDigits(int value)
{
    // Right-aligns in three places, so 50 becomes " 50" and scores and band labels line up.
    return QStringLiteral("%1").arg(value, 3);
}

void drawTitleBand(MillimetreCanvas &canvas, const StudentSheetTexts &texts)
{
    // The solid fill lies 1 mm inside the hatched one on every side, so only a hatched rim shows
    // around the heading.
    canvas.fill(BrushStyle::BackwardDiagonal, 5, 5, 150, 15);
    canvas.fill(BrushStyle::Solid, 6, 6, 149, 14);
    const QString heading = padLeft(texts.gradeCaption, 10) + QStringLiteral("　　　") +
                            padLeft(texts.testName + QStringLiteral("考査"), 20) +
                            QStringLiteral("　　　　　") + padLeft(texts.era, 6) +
                            QStringLiteral(" %1年 ").arg(texts.eraYear, 2) +
                            padLeft(texts.month, 6);
    canvas.text(Mincho, heading, 4, 8, 15);
}

void drawFramesAndGrid(MillimetreCanvas &canvas, const StudentSheetFigures &figures)
{
    // The graph frame ends at 161 mm, the 100 % height, where the heavier frame of the figures
    // table begins; the thin line at 28 mm is the 0 % line.
    canvas.box(PenStyle::Solid, 0.4, 5, 21, 150, 161);
    canvas.box(PenStyle::Solid, 0.8, 5, 161, 150, 190);
    canvas.line(PenStyle::Solid, 0.2, 5, 28, 150, 28);
    canvas.text(Gothic, QStringLiteral("得　点　分　布　グ　ラ　フ"), 5, 22, 46);
    canvas.text(Mincho,
                QStringLiteral("受験者数　　男子%1 名　　女子%2 名　　計 %3 名")
                    .arg(figures.boys)
                    .arg(figures.girls)
                    .arg(figures.all),
                4, 16, 47);
    // Dotted lines at each 10 % from 10 to 90, rounded to whole millimetres: 10 % at 41.3 mm falls
    // on 41.
    for (int i = 1; i <= 9; ++i) {
        const double y = std::round(28 + 13.3 * i);
        canvas.line(PenStyle::Dotted, 0.2, 8, y, 150, y);
    }
    // These rows split the table into subject names, highest score, average and, below 176 mm, the
    // blank row for the student's own score.
    for (const double y : {166.0, 171.0, 176.0})
        canvas.line(PenStyle::Solid, 0.2, 5, y, 150, y);
}

void drawScaleAndLabels(MillimetreCanvas &canvas)
{
    canvas.line(PenStyle::Solid, 0.2, 15, 28, 15, 161);
    canvas.line(PenStyle::Solid, 0.5, 18, 161, 18, 190);
    // The diagonal cuts the corner cell between the "%" and "教科" labels.
    canvas.line(PenStyle::Solid, 0.1, 18, 161, 5, 166);
    for (int i = 1; i <= 10; ++i)
        canvas.text(Mincho, threeDigits(10 * i), 4.5, 23 + 13.3 * i, 7);
    canvas.text(Gothic, QStringLiteral("%"), 3.2, 161.5, 6.2);
    canvas.text(Gothic, QStringLiteral("教科"), 2.7, 163, 12.4);
    canvas.text(Gothic, QStringLiteral("最高点"), 3.4, 167, 6.5);
    canvas.text(Gothic, QStringLiteral("平均点"), 3.4, 172, 6.5);
    canvas.text(Gothic, QStringLiteral("得　点"), 3.4, 181, 6.5);
}

void drawReflectionArea(MillimetreCanvas &canvas, const StudentSheetTexts &texts)
{
    canvas.roundedBox(PenStyle::Solid, 0.5, 5, 192, 85, 225);
    canvas.roundedBox(PenStyle::Solid, 0.5, 85, 192, 150, 225);
    canvas.line(PenStyle::Solid, 0.2, 5, 218, 150, 218);
    canvas.text(Mincho, QStringLiteral("本人の反省"), 3.3, 193, 8);
    canvas.text(Mincho, QStringLiteral("保護者の感想"), 3.3, 193, 90);
    // Two lines half a millimetre apart underline each box heading.
    for (const double y : {197.0, 197.5}) {
        canvas.line(PenStyle::Solid, 0.2, 8, y, 25, y);
        canvas.line(PenStyle::Solid, 0.2, 90, y, 110, y);
    }
    canvas.text(Mincho, QStringLiteral("    組       番 氏名（ 　    　　　　　　）"), 3.3, 220,
                10);
    // Variant 1 prints only the parent name field, 2 only the seal mark, and 0 or any other value
    // both.
    switch (texts.parentNameVariant) {
    case 1:
        canvas.text(Mincho, QStringLiteral("保護者氏名（　           　　　）"), 3.3, 220, 95);
        break;
    case 2:
        canvas.text(Mincho, QStringLiteral("印"), 3.3, 220, 141);
        canvas.circle(PenStyle::Solid, 0.2, 2.1, 221.5, 142.8);
        break;
    default:
        canvas.text(Mincho, QStringLiteral("保護者氏名（　           　　　）印"), 3.3, 220, 86);
        canvas.circle(PenStyle::Solid, 0.2, 2.1, 221.5, 142.8);
        break;
    }
}

// Where one column's ladder stands and how its texts are placed.
struct ColumnPlace
{
    double ladderX = 0;
    // Only subject columns draw this edge; the two totals rely on the line at 136.5 mm and the
    // frame at 150.
    double rightEdge = 0;
    double rightEdgeWidth = 0.2;
    double nameSize = 0, nameTop = 0, nameLeft = 0;
    double highestTop = 0, highestLeft = 0;
    double averageSize = 4.0, averageTop = 171.5, averageLeft = 0;
};

ColumnPlace subjectPlace(int subject, bool nineSubjects)
{
    ColumnPlace p;
    // Nine subjects share 11.6 mm columns and five share 21 mm, both from 18 mm, so the last
    // subject ends at 122.4 or 123 mm where the totals begin; its edge is drawn heavier to set the
    // totals apart.
    const int lastSubject = nineSubjects ? 9 : 5;
    p.rightEdgeWidth = subject == lastSubject ? 0.4 : 0.2;
    if (nineSubjects) {
        p.rightEdge = 18 + 11.6 * subject;
        p.ladderX = p.rightEdge - 5.8;
        p.nameSize = 2.8, p.nameTop = 162, p.nameLeft = p.rightEdge - 11;
        p.highestTop = 166.7, p.highestLeft = p.rightEdge - 8.5;
        p.averageLeft = p.rightEdge - 9;
    } else {
        p.rightEdge = 18 + 21 * subject;
        p.ladderX = p.rightEdge - 10.5;
        p.nameSize = 3.8, p.nameTop = 161.7, p.nameLeft = p.rightEdge - 18;
        p.highestTop = 166.5, p.highestLeft = p.rightEdge - 14;
        p.averageLeft = p.rightEdge - 15;
    }
    return p;
}

ColumnPlace totalPlace(int column)
{
    ColumnPlace p;
    // The totals are 13.5 mm wide from 123 mm, the three-subject one to 136.5 and the five-subject
    // one to 150, each with its ladder in the middle.
    const double x = 123 + 13.5 * (column - sheetcolumn::Total3);
    p.ladderX = x + 6.75;
    p.nameSize = 3.2, p.nameTop = 162, p.nameLeft = x + 0.3;
    p.highestTop = 166.3, p.highestLeft = x + 4.1;
    p.averageSize = 3.8, p.averageLeft = x + 1.5;
    return p;
}

QString columnName(int column)
{
    // Indexed from 1: columns 1 to 9 are the subjects, 10 and 11 the three- and five-subject
    // totals.
    static const char16_t *const names[] = {u"国語", u"社会", u"数学", u"理科",   u"英語",  u"音楽",
                                            u"美術", u"保体", u"技家", u"三教科", u"五教科"};
    return QString::fromUtf16(names[column - 1]);
}

QString averageText(double average)
{
    // An average of zero or less shows "---"; any other prints with one decimal place.
    return average > 0 ? QString::number(average, 'f', 1) : QStringLiteral("---");
}

// The band value written beside a tick, white eight times around and then black, so
// the grid lines under it do not cut the digits.
void drawHaloLabel(MillimetreCanvas &canvas, const QString &label, double size, double top,
                   double left)
{
    static const double offsets[8][2] = {{-0.3, -0.3}, {0, -0.3},   {0.3, -0.3}, {-0.3, 0},
                                         {0.3, 0},     {-0.3, 0.3}, {0, 0.3},    {0.3, 0.3}};
    for (const auto &offset : offsets)
        canvas.text(Gothic, label, size, top + offset[1], left + offset[0], Qt::white);
    canvas.text(Gothic, label, size, top, left);
}

struct LabelPlace
{
    double top;
    double left;
    double size;
};

// Where the label of a tick at `v` % goes, so that it neither covers the average mark
// nor runs into the label of the next tick.
LabelPlace placeLabel(double x, int v, int next, int previous, int mark)
{
    // Starts with the label's top at the tick, 7 mm left of the ladder. Smaller percentages sit
    // higher on the page, so next lies above and previous below; gap is the distance upward in
    // percent and never negative, as the cumulative figures fall band by band.
    LabelPlace place{heightOf(v), x - 7, 3.8};
    const int gap = v - next;
    // An average mark less than 4 % above the tick would be covered by a label placed above, so
    // the label goes just below the tick.
    if (mark > 0 && mark < v && v - mark < 4) {
        place.top += 0.3;
    } else if (gap < 4 && previous - v > 8) {
        place.top += 0.3;
    } else if (v > 3) {
        if (gap > 3 || previous - v > 7) {
            // Room above: the 3.8 mm label moves up 4 mm to sit over the tick.
            place.top -= 4;
        } else {
            // Otherwise the label shrinks to the gap, which is 1 to 3 here, so the size comes to 3
            // (gap 2: (28 + 2.66) / 10 + 0.5 = 3.57, truncated), and moves up by that size.
            place.size = std::trunc((28 + 1.33 * gap) / 10 + 0.5);
            place.left = x - 6.5;
            place.top -= place.size;
        }
    } else {
        // Ticks at 3 % or less have no room above before the 0 % line, so their labels go below.
        place.top += 0.3;
    }
    return place;
}

void drawLadderMarks(MillimetreCanvas &canvas, double x, const SheetLadder &ladder, int bandWidth)
{
    const int mark = wholePercent(ladder.averagePosition);
    if (mark > 0)
        canvas.circle(PenStyle::Solid, 0.4, 1.5, heightOf(mark), x);
    for (int n = 0; n < sheetcolumn::Bands; ++n) {
        const int v = wholePercent(ladder.cumulative[static_cast<size_t>(n)]);
        const int next = n == 10 ? 0 : wholePercent(ladder.cumulative[static_cast<size_t>(n + 1)]);
        const int previous =
            n == 0 ? 100 : wholePercent(ladder.cumulative[static_cast<size_t>(n - 1)]);
        // 0 and 100 fall on the frame lines at 28 and 161 mm; a tick equal to the next means band
        // n is empty, so that position is left to the next band's tick.
        if (v == 0 || v == 100 || v == next)
            continue;
        canvas.line(PenStyle::Solid, 0.8, x - 1.5, heightOf(v), x + 1.5, heightOf(v));
        const LabelPlace place = placeLabel(x, v, next, previous, mark);
        // The label is the lowest score of band n, so the tick reads as the percent scoring at
        // least that: band width 10, n 6 at 40 % prints " 60" beside 40 %.
        drawHaloLabel(canvas, threeDigits(bandWidth * n), place.size, place.top, place.left);
    }
}

void drawColumn(MillimetreCanvas &canvas, const ColumnPlace &place, int column,
                const SheetColumnFigures &figures, const SheetLadder &ladder)
{
    if (column < sheetcolumn::Total3) {
        canvas.line(PenStyle::Solid, place.rightEdgeWidth, place.rightEdge, 161, place.rightEdge,
                    190);
        canvas.text(Gothic, columnName(column), place.nameSize, place.nameTop, place.nameLeft);
        // A highest below zero prints "---".
        canvas.text(Mincho,
                    figures.highest < 0 ? QStringLiteral("---") : threeDigits(figures.highest), 4.0,
                    place.highestTop, place.highestLeft);
    } else {
        canvas.text(Gothic, columnName(column), place.nameSize, place.nameTop, place.nameLeft);
        canvas.text(Mincho,
                    figures.highest < 0 ? QStringLiteral("---") : QString::number(figures.highest),
                    4.0, place.highestTop, place.highestLeft);
    }
    canvas.text(Mincho, averageText(figures.average), place.averageSize, place.averageTop,
                place.averageLeft);
    canvas.line(PenStyle::Solid, 0.2, place.ladderX, 28, place.ladderX, 161);
    drawLadderMarks(canvas, place.ladderX, ladder, figures.bandWidth);
}

} // namespace

SheetLadder ComputeLadder(const SheetColumnFigures &column)
{
    SheetLadder ladder;
    // With no students the ladder comes back default-constructed, with no division by zero.
    if (column.students <= 0)
        return ladder;
    auto &cum = ladder.cumulative;
    // Sums from the top band down, so cum[n] is the percent scoring in band n or above; the clamp
    // keeps rounding from passing 100.
    for (int n = sheetcolumn::Bands - 1; n >= 0; --n) {
        const auto i = static_cast<size_t>(n);
        const double percent = column.bandCount[i] * 100.0 / column.students;
        cum[i] = std::min(100.0, percent + cum[i + 1]);
    }
    // At least 1, so the division and remainder below never divide by zero.
    const int width = std::max(1, column.bandWidth);
    // Interpolates within the band holding the rounded average: width 10 and average 64.6 give a
    // 65, k 6, r 5, and with cum[6] 40 and cum[7] 20 the position is 40 − 20 × 5 / 10 = 30 %. An
    // average past the last band takes that band's tick (r 0).
    const int a = static_cast<int>(std::trunc(column.average + 0.5));
    const auto k = static_cast<size_t>(std::clamp(a / width, 0, sheetcolumn::Bands - 1));
    const int r = a / width > sheetcolumn::Bands - 1 ? 0 : a % width;
    ladder.averagePosition = cum[k] - (cum[k] - cum[k + 1]) * r / width;
    return ladder;
}

StudentSheetFigures SheetFiguresFromStatistics(const Session &session, const GradeStatistics &stats)
{
    StudentSheetFigures figures;
    const int both = stats::BothSexes;
    for (int i = 1; i <= sheetcolumn::Columns; ++i) {
        SheetColumnFigures &column = figures.columns[static_cast<size_t>(i)];
        for (int n = 0; n < sheetcolumn::Bands; ++n)
            column.bandCount[static_cast<size_t>(n)] =
                stats.band[static_cast<size_t>(i)][static_cast<size_t>(n)][both];
        column.highest = stats.maxScore[static_cast<size_t>(i)][both];
        // Subject columns read count and average at index 0 and keep their default band width; the
        // totals take the valid-total counts and their own band width, at least 1.
        if (i <= sheet::Subjects) {
            column.students = stats.count[static_cast<size_t>(i)][0][both];
            // The statistics keep averages in fixed point, so dividing by FixedPointUnit gives the
            // plain average.
            column.average = static_cast<double>(stats.average[static_cast<size_t>(i)][0][both]) /
                             FixedPointUnit;
        } else {
            const int k = i - sheet::Subjects; // 1 three-subject, 2 five-subject
            column.students = stats.validTotalCount[static_cast<size_t>(k)][both];
            const FixedPoint average =
                k == 1 ? stats.averageTotal3[both] : stats.averageTotal5[both];
            column.average = static_cast<double>(average) / FixedPointUnit;
            column.bandWidth = std::max(1, stats.bandWidth[static_cast<size_t>(k)]);
        }
    }
    // 受験者数 counts the students who sat the test, that is who have at least one
    // score in it: a student absent in one subject of the three still sat it, though
    // the three-subject total leaves them out.
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    // Slots count from 1, so the last usable index is size − 1; the smaller of that and slotCount
    // keeps the loop inside Students.
    const int slotTotal = static_cast<int>(
        std::min<qint64>(session.slotCount(), static_cast<qint64>(session.Students.size()) - 1));
    for (int slot = 1; slot <= slotTotal; ++slot) {
        const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
        const int group = SexGroup(student.Sex);
        const auto &scores = student.Score[test];
        // A SexGroup below zero leaves a student uncounted; scores index 0 is skipped and a score
        // below zero counts as none.
        if (group < 0 || std::none_of(scores.begin() + 1, scores.end(),
                                      [](std::int16_t score) { return score >= 0; }))
            continue;
        // Group 0 counts as boys, any other non-negative group as girls.
        ++(group == 0 ? figures.boys : figures.girls);
        ++figures.all;
    }
    return figures;
}

StudentSheetTexts SheetTextsFromSettings(const Session &session, const ReportSettings &settings)
{
    StudentSheetTexts texts;
    // With no grade text, EditGrade 2 gives "第２学年".
    texts.gradeCaption = settings.gradeText.isEmpty()
                             ? QStringLiteral("第%1学年").arg(FullWidthDigits(session.EditGrade))
                             : settings.gradeText;
    // Clamped so an out-of-range TestNo still indexes TestName.
    const int test = std::clamp(session.TestNo, 1, sheet::Tests);
    texts.testName = cp932::toDisplay(session.TestName[static_cast<size_t>(test)]);
    texts.era = settings.eraText;
    texts.eraYear = settings.eraYear;
    texts.month = settings.monthText;
    texts.reflectionArea = settings.reflectionColumn;
    texts.parentNameVariant = settings.parentNameIndex;
    return texts;
}

void DrawStudentSheet(MillimetreCanvas &canvas, const StudentSheetFigures &figures,
                      const StudentSheetTexts &texts)
{
    // Index 0 stays unused, as the columns count from 1.
    std::array<SheetLadder, sheetcolumn::Columns + 1> ladders{};
    for (int i = 1; i <= sheetcolumn::Columns; ++i)
        ladders[static_cast<size_t>(i)] = ComputeLadder(figures.columns[static_cast<size_t>(i)]);

    drawTitleBand(canvas, texts);
    drawFramesAndGrid(canvas, figures);
    drawScaleAndLabels(canvas);
    if (texts.reflectionArea)
        drawReflectionArea(canvas, texts);

    bool nineSubjects = false;
    // Any of subjects 6 to 9 with a highest other than -1 switches to the nine-column layout;
    // otherwise only five subject columns are laid out and 6 to 9 are not drawn.
    for (int s = 6; s <= 9; ++s)
        nineSubjects = nineSubjects || figures.columns[static_cast<size_t>(s)].highest != -1;
    const int lastSubject = nineSubjects ? 9 : 5;

    std::vector<std::pair<int, ColumnPlace>> columns;
    for (int s = 1; s <= lastSubject; ++s)
        columns.emplace_back(s, subjectPlace(s, nineSubjects));
    for (int i = sheetcolumn::Total3; i <= sheetcolumn::Total5; ++i)
        columns.emplace_back(i, totalPlace(i));

    // The average line goes under the columns' marks, so the marks stay round.
    bool havePoint = false;
    double lastX = 0, lastY = 0;
    // Columns with no average position are skipped, and the line joins the columns either side of
    // them directly.
    for (const auto &[column, place] : columns) {
        const double position = ladders[static_cast<size_t>(column)].averagePosition;
        if (position <= 0)
            continue;
        const double y = heightOf(wholePercent(position));
        if (havePoint)
            canvas.line(PenStyle::Solid, 0.6, lastX, lastY, place.ladderX, y);
        havePoint = true;
        lastX = place.ladderX;
        lastY = y;
    }
    // Divides the two totals, which draw no edges of their own.
    canvas.line(PenStyle::Solid, 0.2, 136.5, 161, 136.5, 190);
    for (const auto &[column, place] : columns)
        drawColumn(canvas, place, column, figures.columns[static_cast<size_t>(column)],
                   ladders[static_cast<size_t>(column)]);
}

bool PrintStudentSheets(printing::PrintTarget &target, Prompter &prompter,
                        const StudentSheetFigures &figures, const StudentSheetTexts &texts, bool a4,
                        int copies)
{
    // Clamped to the dialog's 1 to 99 range.
    copies = std::clamp(copies, 1, 99);
    printing::PageSetup setup = target.pageSetup();
    setup.paper = a4 ? QPageSize::A4 : QPageSize::JisB5;
    setup.orientation = QPageLayout::Portrait;
    // B5 goes through once and the printer makes the copies; A4 repeats the page.
    setup.copies = a4 ? 1 : copies;
    target.setPageSetup(setup);
    if (!target.beginDocument(QStringLiteral("度数分布（個表）"))) {
        prompter.message(QStringLiteral("印刷を開始できませんでした。\n") + target.errorString());
        return false;
    }
    // A4 draws one page per copy; B5 draws a single page.
    const int pages = a4 ? copies : 1;
    for (int page = 1; page <= pages; ++page) {
        // A failed new page stops drawing, but the document is still ended below and endDocument
        // alone decides the result.
        if (page > 1 && !target.newPage())
            break;
        printing::DrawingSurface &surface = target.surface();
        // The canvas is rebuilt on each page from the surface's current resolution and the paper
        // size.
        printing::MillimetreCanvas canvas(surface, printing::MillimetreTransform::studentSheet(
                                                       surface.dpiX(), surface.dpiY(), a4));
        DrawStudentSheet(canvas, figures, texts);
    }
    if (!target.endDocument()) {
        prompter.message(QStringLiteral("印刷に失敗しました。\n") + target.errorString());
        return false;
    }
    return true;
}
