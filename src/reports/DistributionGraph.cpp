/*
 * Draws the distribution report's bar charts: one chart per subject with a nonzero grade average,
 * three to a row inside one frame below a title. DrawDistributionGraph picks the subjects with
 * ChartedSubjects, draws the title and frame, then calls drawChart for each subject at a 60 × 50
 * mm offset. drawChart draws the axes, grid and labels, then the ten bars. Every position is given
 * in millimetres and turned into device pixels through Mm, which wraps the caller's PageUnits.
 * Each chart's y axis spans 35 mm for ChartScale students, so bar heights and scale labels both
 * depend on the step ChartScale / 5.
 */
#include "reports/DistributionGraph.h"
#include "printing/DrawingSurface.h"
#include "reports/PageModel.h"

#include <algorithm>

namespace {

using printing::BrushSpec;
using printing::BrushStyle;
using printing::DrawingSurface;
using printing::FontSpec;
using printing::PenSpec;

constexpr int ChartsPerRow = 3;
constexpr double ChartWidthMm = 60;
constexpr double ChartHeightMm = 50;
constexpr int Bars = 10; // 90 to 100 share the last bar

// Students in bar j: band j, and for the last bar the full marks as well.
int barCount(const GradeStatistics &stats, int subject, int bar)
{
    // The band array is read at indices 0..Bars, so it must hold at least eleven bands. Bar 9 adds
    // band 10 to band 9, so both are shown as one bar.
    const auto &bands = stats.band[static_cast<size_t>(subject)];
    int count = bands[static_cast<size_t>(bar)][stats::BothSexes];
    if (bar == Bars - 1)
        count += bands[Bars][stats::BothSexes];
    return count;
}

QString threeDigits(int value)
{
    return QString::number(value).rightJustified(3, QLatin1Char(' '));
}

// Millimetres from the printable origin to device pixels.
struct Mm
{
    // Held by reference, so the PageUnits must outlive the Mm, as it does inside
    // DrawDistributionGraph.
    const PageUnits &units;
    QPoint operator()(double x, double y) const { return {units.x(x), units.y(y)}; }
};

// The y axis runs at x0+7 from 2 to 47 mm down, and the x axis runs along y0+47 to x0+59. The five
// dotted grid lines sit 7 mm apart, at y0+12 … y0+40, each with a short solid tick on the axis.
// The ten x ticks mark the 5 mm bar edges at x0+12 … x0+57.
void drawAxesAndGrid(DrawingSurface &surface, const Mm &at, double x0, double y0)
{
    surface.setPen(PenSpec{3});
    surface.drawLine(at(x0 + 7, y0 + 2), at(x0 + 7, y0 + 47));
    surface.drawLine(at(x0 + 7, y0 + 47), at(x0 + 59, y0 + 47));
    for (int j = 0; j < 5; ++j) {
        const double y = y0 + 12 + 7 * j;
        surface.setPen(PenSpec{2});
        surface.drawLine(at(x0 + 7, y), at(x0 + 9, y));
        surface.setPen(PenSpec{1, Qt::black, printing::PenStyle::Dotted});
        surface.drawLine(at(x0 + 9, y), at(x0 + 59, y));
    }
    surface.setPen(PenSpec{2});
    for (int j = 1; j <= Bars; ++j)
        surface.drawLine(at(x0 + 7 + 5 * j, y0 + 47), at(x0 + 7 + 5 * j, y0 + 46));
}

void drawScaleLabels(DrawingSurface &surface, const Mm &at, double x0, double y0, int step)
{
    surface.setFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 8});
    // Label j is step × j, placed 2 mm above the height of its grid line; step 10 gives 0, 10, …
    // 50. The x labels 0..100 stand 2 mm left of each bar edge.
    for (int j = 0; j <= 5; ++j)
        surface.drawText(at(x0 + 2.5, y0 + 10 + 7 * (5 - j)), threeDigits(step * j));
    for (int j = 0; j <= Bars; ++j)
        surface.drawText(at(x0 + 5 + 5 * j, y0 + 47.5), threeDigits(10 * j));
}

void drawChart(DrawingSurface &surface, const Mm &at, const GradeStatistics &stats, int subject,
               double x0, double y0)
{
    static const char16_t *const captions[] = {u"国　語", u"社　会", u"数　学",
                                               u"理　科", u"英　語", u"音　楽",
                                               u"美　術", u"保　体", u"技　家"};
    // ChartScale returns a multiple of 50 that is at least 50, so step is at least 10 and the
    // height division below never divides by zero.
    const int step = ChartScale(stats, subject) / 5;
    drawAxesAndGrid(surface, at, x0, y0);
    drawScaleLabels(surface, at, x0, y0, step);

    surface.setPen(PenSpec{1});
    surface.setBrush(BrushSpec{BrushStyle::DiagonalCross, QColor(0x00, 0xFF, 0x00)});
    for (int j = 0; j < Bars; ++j) {
        const int count = barCount(stats, subject, j);
        if (count <= 0)
            continue;
        const double height = 7.0 / step * count;
        surface.drawRect(QRect(at(x0 + 7 + 5 * j, y0 + 47 - height), at(x0 + 12 + 5 * j, y0 + 47)));
    }
    // Reset so that later shapes on the surface are not hatched.
    surface.setBrush(BrushSpec{});

    surface.setFont(FontSpec{QStringLiteral("ＭＳ ゴシック"), 14, 0, false, false, Qt::blue});
    // Subjects are numbered from 1, so the caption table is read at subject - 1.
    surface.drawText(at(x0 + 25, y0 + 2), QString::fromUtf16(captions[subject - 1]));
}

} // namespace

std::vector<int> ChartedSubjects(const GradeStatistics &stats)
{
    std::vector<int> subjects;
    for (int s = 1; s <= sheet::Subjects; ++s) {
        if (stats.average[static_cast<size_t>(s)][0][stats::BothSexes] != 0)
            subjects.push_back(s);
    }
    return subjects;
}

int ChartScale(const GradeStatistics &stats, int subject)
{
    int largest = 0;
    // Only the ten drawn bars, the merged last one included, decide the scale.
    for (int j = 0; j < Bars; ++j)
        largest = std::max(largest, barCount(stats, subject, j));
    // Examples: a largest bar of 151 gives (151+49)/50*50 = 200; 130 gives 150; 61 gives 100; 60
    // or an empty chart gives 50.
    if (largest > 150)
        return (largest + 49) / 50 * 50;
    return largest > 120 ? 150 : largest > 60 ? 100 : 50;
}

void DrawDistributionGraph(DrawingSurface &surface, const PageUnits &units,
                           const GradeStatistics &stats, const QString &title, double titleTopMm)
{
    const std::vector<int> subjects = ChartedSubjects(stats);
    if (subjects.empty())
        return;
    const Mm at{units};
    const double top = titleTopMm + 5; // the frame and the first row of charts
    surface.drawText(at(11, titleTopMm), title);

    // rows counts the rows below the first: 7 subjects give (7-1)/3 = 2, so the frame ends 50 +
    // 2×50 = 150 mm below top and spans x 10..195 mm.
    const int rows = (static_cast<int>(subjects.size()) - 1) / ChartsPerRow;
    surface.setPen(PenSpec{4});
    surface.setBrush(BrushSpec{});
    const QPoint frameEnd = at(195, top + 50 + ChartHeightMm * rows);
    // The frame reaches 30 device pixels below the last row, past its x labels.
    surface.drawRect(QRect(at(10, top), QPoint(frameEnd.x(), frameEnd.y() + 30)));

    for (size_t k = 0; k < subjects.size(); ++k) {
        // k is the chart's position, not its subject: position 4 sits in column 1 of row 1, at x0
        // = 70 mm and y0 = top + 50.
        const double x0 = 10 + ChartWidthMm * static_cast<double>(k % ChartsPerRow);
        const double y0 = top + ChartHeightMm * static_cast<double>(k / ChartsPerRow);
        drawChart(surface, at, stats, subjects[k], x0, y0);
    }
}
