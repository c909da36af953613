/*
 * Draws one student's progress page onto a DrawingSurface and prints runs of such pages. Page
 * wraps the surface, turning millimetre positions into device pixels from the surface DPI. It also
 * remembers the current font, so text widths come from a ProgressTextWidths cache.
 * DrawProgressPage calls the drawing steps in a fixed order: header, table headings, test rows,
 * chart, then the remark box. The chart's lines come from pointsOf, which maps each test's figure
 * to progresschart coordinates. PrintProgressPages shares one width cache across every page of a
 * run and stops at the first failed page.
 */
#include "reports/ProgressPage.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "printing/DrawingSurface.h"
#include "reports/PageModel.h"

#include <QColor>
#include <algorithm>
#include <cmath>

using printing::BrushSpec;
using printing::BrushStyle;
using printing::DrawingSurface;
using printing::FontSpec;
using printing::PenSpec;
using printing::PenStyle;

namespace progresschart {

double testX(int index, int count)
{
    // Each test gets an equal share of the chart width, and max(count, 1) keeps an empty table
    // from dividing by zero. With 4 tests the step is (176 − 24) / 4 = 38, so test 0 sits at 43
    // and test 3 at 157.
    const double step = (Right - Left) / std::max(count, 1);
    return Left + step * (index + 0.5);
}

double deviationY(int value)
{
    // Out-of-range values stick to the chart edge instead of leaving the box. A value of 50 gives
    // 230 − 30/60 × 70 = 195, the middle of the chart.
    const double v = std::clamp<double>(value, LowestDeviation, HighestDeviation);
    return Bottom - (v - LowestDeviation) / (HighestDeviation - LowestDeviation) * (Bottom - Top);
}

double rankY(int rank, int students)
{
    // With one ranked student (or none) everything sits at the top, and this also keeps the
    // division below away from zero.
    if (students <= 1)
        return Top;
    // r is a double, so the division is not truncated. Rank 11 of 21 gives 160 + 10/20 × 70 = 195.
    const double r = std::clamp(rank, 1, students);
    return Top + (r - 1) / (students - 1) * (Bottom - Top);
}

} // namespace progresschart

namespace {

const QString Gothic = QStringLiteral("ＭＳ ゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

// Table columns in millimetres: the test, the line caption, nine subjects, three totals.
constexpr double PageLeft = 12;
constexpr double PageRight = 198;
constexpr double CaptionColumn = 36;
constexpr double FirstSubjectColumn = 43;
constexpr double SubjectWidth = 10.5;
// 43 + 9 × 10.5 = 137.5 mm, which leaves (198 − 137.5) / 3 ≈ 20.17 mm for each total column.
constexpr double FirstTotalColumn = FirstSubjectColumn + 9 * SubjectWidth;
constexpr double TotalWidth = (PageRight - FirstTotalColumn) / 3;
constexpr double TableTop = 30;
constexpr double HeadingHeight = 5;
constexpr double LineHeight = 3.6; // two lines per test
constexpr double RemarkTop = 245;
constexpr double RemarkBottom = 285;

const char16_t *const SubjectNames[] = {u"国語", u"社会", u"数学", u"理科", u"英語",
                                        u"音楽", u"美術", u"保体", u"技家"};
const char16_t *const TotalNames[] = {u"三教科", u"五教科", u"全教科"};

// Light colours for the subjects' lines, so the five-subject line stands out.
const QColor SubjectColours[] = {
    QColor(240, 150, 150), QColor(150, 200, 150), QColor(150, 170, 240),
    QColor(230, 190, 120), QColor(200, 150, 220), QColor(150, 210, 210),
    QColor(220, 200, 150), QColor(180, 180, 180), QColor(210, 170, 190)};
const QColor RankColour(200, 40, 40);

// Drawing helper for one page that takes all positions in millimetres and keeps the font last set,
// because every width measurement uses it.
class Page
{
public:
    // Pixels per millimetre on each axis, from dots per inch and 25.4 mm per inch.
    Page(DrawingSurface &surface, ProgressTextWidths &widths)
        : m_surface(surface), m_widths(widths), m_pxX(surface.dpiX() / 25.4),
          m_pxY(surface.dpiY() / 25.4)
    {}

    // Rounds to the nearest pixel: at 600 dpi, 10 mm is 236.2 pixels and becomes 236.
    int x(double mm) const { return static_cast<int>(std::lround(mm * m_pxX)); }
    int y(double mm) const { return static_cast<int>(std::lround(mm * m_pxY)); }
    QPoint at(double xMm, double yMm) const { return {x(xMm), y(yMm)}; }
    QPoint at(QPointF mm) const { return at(mm.x(), mm.y()); }
    // The width of `text` in the current font, in millimetres.
    double width(const QString &text) { return textWidth(text) / m_pxX; }
    // Pen widths use the x scale and never drop below one pixel, so the 0.05 mm hairlines still
    // show on a low-resolution surface.
    int pen(double mm) const { return std::max(1, x(mm)); }

    // Must come before any width, rightText or centredText call, since textWidth measures in
    // m_font and the surface must already hold the same font.
    void font(const QString &name, double points, bool bold = false)
    {
        m_font = FontSpec{name, points, 0, bold};
        m_surface.setFont(m_font);
    }
    void text(double left, double top, const QString &text)
    {
        m_surface.drawText(at(left, top), text);
    }
    // Right-aligned to `right`, 1 mm inside.
    void rightText(double right, double top, const QString &text)
    {
        // The text's pixel width is subtracted from the pixel position of the right edge, so the
        // text ends 1 mm left of `right`.
        m_surface.drawText({x(right - 1) - textWidth(text), y(top)}, text);
    }
    void centredText(double left, double right, double top, const QString &text)
    {
        const int width = textWidth(text);
        // Centres on the midpoint of the pixel span, with integer division.
        m_surface.drawText({(x(left) + x(right) - width) / 2, y(top)}, text);
    }
    void line(double x1, double y1, double x2, double y2, double width = 0.1,
              const QColor &colour = Qt::black, PenStyle style = PenStyle::Solid)
    {
        m_surface.setPen(PenSpec{pen(width), colour, style});
        m_surface.drawLine(at(x1, y1), at(x2, y2));
    }
    void box(double left, double top, double right, double bottom, double width = 0.2)
    {
        m_surface.setPen(PenSpec{pen(width), Qt::black, PenStyle::Solid});
        // The clear brush makes the box an outline only, so text already drawn inside stays
        // visible.
        m_surface.setBrush(BrushSpec{BrushStyle::Clear, Qt::white});
        m_surface.drawRect(QRect(at(left, top), at(right, bottom)));
    }
    void polyline(const std::vector<QPointF> &points, double width, const QColor &colour)
    {
        m_surface.setPen(PenSpec{pen(width), colour, PenStyle::Solid});
        // Fewer than two points draw nothing.
        for (size_t i = 1; i < points.size(); ++i)
            m_surface.drawLine(at(points[i - 1]), at(points[i]));
    }
    void markers(const std::vector<QPointF> &points, double size, const QColor &colour, bool round)
    {
        m_surface.setPen(PenSpec{pen(0.2), colour, PenStyle::Solid});
        m_surface.setBrush(BrushSpec{BrushStyle::Solid, colour});
        for (QPointF p : points) {
            // A square of side `size` centred on the point; `round` draws the inscribed ellipse
            // instead.
            const QRect r(at(p.x() - size / 2, p.y() - size / 2),
                          at(p.x() + size / 2, p.y() + size / 2));
            if (round)
                m_surface.drawEllipse(r);
            else
                m_surface.drawRect(r);
        }
    }

private:
    // Pixel width from the shared cache, keyed by the current font.
    int textWidth(const QString &text) { return m_widths.width(m_surface, m_font, text); }

    DrawingSurface &m_surface;
    ProgressTextWidths &m_widths;
    FontSpec m_font;
    double m_pxX;
    double m_pxY;
};

const StudentRecord &studentAt(const Session &session, int slot)
{
    return session.Students.at(static_cast<size_t>(slot));
}

// The largest number of students ranked in the five-subject total (index 2) over all tests, and at
// least 1. This single figure scales the rank axis for every test, so ranks of different tests
// share one scale.
int fiveSubjectStudents(const GradeProgress &progress)
{
    int most = 1;
    for (const ProgressTest &t : progress.tests)
        most = std::max(most, t.rankedStudents[2]);
    return most;
}

template <typename Value>
std::vector<QPointF> pointsOf(const GradeProgress &progress, int slot, Value value,
                              double (*yOf)(int, int))
{
    std::vector<QPointF> points;
    // Slot 0 is unused, and an out-of-range slot gives an empty line instead of a throw.
    if (slot < 1 || static_cast<size_t>(slot) >= progress.entries.size())
        return points;
    const auto &entries = progress.entries[static_cast<size_t>(slot)];
    const int count = static_cast<int>(progress.tests.size());
    const int students = fiveSubjectStudents(progress);
    // Stops at whichever is shorter, the tests or the student's entries.
    for (int i = 0; i < count && i < static_cast<int>(entries.size()); ++i) {
        const int v = value(entries[static_cast<size_t>(i)]);
        // A missing or absent figure adds no point, so the polyline joins the points on either
        // side of it.
        if (v == progress::None || v == progress::Absent)
            continue;
        points.emplace_back(progresschart::testX(i, count), yOf(v, students));
    }
    return points;
}

// Matches rankY's signature so that pointsOf can take either function; the student count is
// ignored.
double deviationAt(int value, int)
{
    return progresschart::deviationY(value);
}

QString withLevel(int value, char level)
{
    const QString cell = ProgressCell(value);
    // A level letter follows after a space, such as the value 55 with its letter; level 0 leaves
    // the value alone.
    return level > 0 ? cell + QLatin1Char(' ') + QLatin1Char(level) : cell;
}

QString totalWithRank(int total, int rank)
{
    QString cell = ProgressCell(total);
    // A total of 312 with rank 5 becomes "312(5位)", and an absent rank becomes "312(***)". A blank
    // total gets no rank text.
    if (rank == progress::Absent && !cell.isEmpty())
        cell += QStringLiteral("(***)");
    else if (rank != progress::None && !cell.isEmpty())
        cell += QLatin1Char('(') + ProgressCell(rank) + QStringLiteral("位)");
    return cell;
}

void drawHeader(Page &page, const Session &session, int slot)
{
    const StudentRecord &student = studentAt(session, slot);
    page.font(Gothic, 16, true);
    page.text(PageLeft, 9, QStringLiteral("成績推移表"));
    page.font(Mincho, 10);
    const QString year = session.EditYear > 0
                             ? QString::number(session.EditYear) + QStringLiteral("年度　")
                             : QString();
    // rightText ends 1 mm inside its edge, so PageRight + 1 makes the text end on the page's right
    // margin.
    page.rightText(PageRight + 1, 11,
                   year + QStringLiteral("第") + FullWidthDigits(session.EditGrade) +
                       QStringLiteral("学年"));
    page.font(Mincho, 11);
    const QString kana = cp932::toDisplay(student.Kana.toByteArray()).trimmed();
    QString caption = ProgressStudentCaption(session, slot);
    if (!kana.isEmpty())
        caption += QStringLiteral("（") + kana + QStringLiteral("）");
    page.text(PageLeft, 20, caption);
    // The class code is class × 100 + number, so dividing by 100 gives the class. Only classes
    // 1..MaxClasses look up a teacher; any other leaves the name blank.
    const int classNo = student.ClassNo.at(session.EditGrade) / 100;
    const QByteArray teacher = classNo >= 1 && classNo <= MaxClasses
                                   ? session.TeacherName.at(session.EditGrade).at(classNo)
                                   : QByteArray();
    page.rightText(PageRight + 1, 20,
                   QStringLiteral("担任　") + cp932::toDisplay(teacher).trimmed());
}

// `bottom` depends on the number of tests, so the column lines run to the table's end. The first
// total column gets a thicker line to set the totals apart from the subjects.
void drawTableHeadings(Page &page, double bottom)
{
    page.font(Gothic, 8, true);
    const double top = TableTop + 1;
    page.centredText(PageLeft, CaptionColumn, top, QStringLiteral("テスト"));
    for (int s = 0; s < 9; ++s) {
        const double left = FirstSubjectColumn + s * SubjectWidth;
        page.centredText(left, left + SubjectWidth, top, QString::fromUtf16(SubjectNames[s]));
        page.line(left, TableTop, left, bottom);
    }
    for (int k = 0; k < 3; ++k) {
        const double left = FirstTotalColumn + k * TotalWidth;
        page.centredText(left, left + TotalWidth, top, QString::fromUtf16(TotalNames[k]));
        page.line(left, TableTop, left, bottom, k == 0 ? 0.3 : 0.1);
    }
    page.line(CaptionColumn, TableTop, CaptionColumn, bottom);
    page.line(PageLeft, TableTop + HeadingHeight, PageRight, TableTop + HeadingHeight, 0.3);
    page.box(PageLeft, TableTop, PageRight, bottom, 0.3);
}

void drawTestRows(Page &page, const GradeProgress &progress, int slot)
{
    // at() throws for a bad slot, or when the slot has fewer entries than there are tests.
    const auto &entries = progress.entries.at(static_cast<size_t>(slot));
    for (size_t i = 0; i < progress.tests.size(); ++i) {
        const ProgressTest &test = progress.tests[i];
        const ProgressEntry &e = entries.at(i);
        // Each test takes two lines: scores on the first, deviation values on the second. Test
        // index 1 starts at 30 + 5 + 7.2 = 42.2 mm.
        const double top = TableTop + HeadingHeight + static_cast<double>(i) * 2 * LineHeight;
        const double second = top + LineHeight;
        // A long test name takes a smaller font rather than run into the scores.
        page.font(Mincho, 8);
        // The name is measured in the 8-point font, and the room is 36 − 12 − 1.5 = 22.5 mm.
        if (page.width(test.name) > CaptionColumn - PageLeft - 1.5)
            page.font(Mincho, 6);
        page.text(PageLeft + 1, top + 2, test.name);
        page.font(Gothic, 7);
        page.text(CaptionColumn + 0.8, top + 0.5, QStringLiteral("得点"));
        page.text(CaptionColumn + 0.8, second + 0.3, QStringLiteral("偏差"));
        page.font(Mincho, 8);
        // Subjects are 1-based, so the right edge of subject s is the end of its column; for s = 1
        // that is 53.5 mm.
        for (int s = 1; s <= sheet::Subjects; ++s) {
            const double right = FirstSubjectColumn + s * SubjectWidth;
            page.rightText(right, top + 0.4, ProgressCell(e.score[s]));
            page.rightText(right, second + 0.2, withLevel(e.deviation[s], e.subjectLevel[s]));
        }
        for (int k = 1; k <= sheet::Totals; ++k) {
            const double right = FirstTotalColumn + k * TotalWidth;
            page.rightText(right, top + 0.4, totalWithRank(e.total[k], e.totalRank[k]));
            page.rightText(right, second + 0.2, withLevel(e.totalDeviation[k], e.totalLevel[k]));
        }
        // A dotted line splits each test's two lines, and a solid line closes the test.
        page.line(CaptionColumn, second, PageRight, second, 0.05, QColor(150, 150, 150),
                  PenStyle::Dotted);
        page.line(PageLeft, second + LineHeight, PageRight, second + LineHeight);
    }
}

void drawChartFrame(Page &page, const GradeProgress &progress)
{
    using namespace progresschart;
    page.font(Gothic, 9, true);
    page.text(PageLeft, Top - 9, QStringLiteral("五教科の偏差値と順位の推移"));
    page.box(Left, Top, Right, Bottom, 0.2);
    page.font(Mincho, 7);
    // Grid lines at 30..70 in steps of 10. The line at 50 is dashed and heavier because it marks
    // the grade average.
    for (int v = 30; v <= 70; v += 10) {
        const double y = deviationY(v);
        if (v == 50)
            page.line(Left, y, Right, y, 0.35, QColor(90, 90, 90), PenStyle::Dashed);
        else
            page.line(Left, y, Right, y, 0.05, QColor(190, 190, 190));
        // The labels end at Left, just outside the box.
        page.rightText(Left, y - 1.3, QString::number(v));
    }
    page.text(Right - 16, deviationY(50) - 3.8, QStringLiteral("学年平均"));
    page.text(PageLeft, Top - 4.5, QStringLiteral("偏差値"));
    page.text(Right - 2, Top - 4.5, QStringLiteral("順位"));
    const int students = fiveSubjectStudents(progress);
    // Rank labels go at the first, the middle and the last rank; with 21 students that is 1, 11
    // and 21. With one student only "1" is drawn.
    for (int rank : {1, (students + 1) / 2, students}) {
        page.text(Right + 1, rankY(rank, students) - 1.3, QString::number(rank));
        if (students <= 1)
            break;
    }
    // Test names under their points; when the tests stand close, every other name
    // drops a line so neighbours do not run into each other.
    const int count = static_cast<int>(progress.tests.size());
    // testX divides by max(count, 1), so the step is defined even for zero or one test.
    const double step = testX(1, count) - testX(0, count);
    page.font(Mincho, 6);
    bool crowded = false;
    for (const ProgressTest &test : progress.tests)
        crowded = crowded || page.width(test.name) > step - 1;
    // Staggered names may use two steps, because their neighbours sit on the other line.
    const double room = crowded ? 2 * step - 1 : step - 1;
    for (int i = 0; i < count; ++i) {
        const double x = testX(i, count);
        page.line(x, Bottom, x, Bottom + 1);
        QString name = progress.tests[static_cast<size_t>(i)].name;
        // Trailing characters are dropped until the name fits, but at least one character always
        // remains.
        while (name.size() > 1 && page.width(name) > room)
            name.chop(1);
        const double top = Bottom + 1.5 + (crowded && i % 2 ? 2.6 : 0);
        // Centred over two steps, so centring is never cut short by the column.
        page.centredText(x - step, x + step, top, name);
    }
}

void drawChartLegend(Page &page)
{
    using namespace progresschart;
    const double y = Bottom + 7.5;
    page.font(Mincho, 7);
    // Each sample repeats the pen width and colour of its chart line. The subject samples follow
    // at 17 mm intervals.
    page.line(Left, y + 1.2, Left + 8, y + 1.2, 0.6, Qt::black);
    page.text(Left + 9, y, QStringLiteral("五教科の偏差値"));
    page.line(Left + 35, y + 1.2, Left + 43, y + 1.2, 0.4, RankColour);
    page.text(Left + 44, y, QStringLiteral("五教科の順位（右目盛）"));
    page.line(Left + 82, y + 1.2, Left + 90, y + 1.2, 0.35, QColor(90, 90, 90), PenStyle::Dashed);
    page.text(Left + 91, y, QStringLiteral("学年平均（偏差値50）"));
    double x = Left;
    for (int s = 0; s < 9; ++s, x += 17) {
        page.line(x, y + 4.8, x + 5, y + 4.8, 0.25, SubjectColours[s]);
        page.text(x + 6, y + 3.6, QString::fromUtf16(SubjectNames[s]));
    }
}

// Subject lines go down first, then the rank line, and the five-subject deviation line last, so
// the heavy black line sits on top.
void drawChart(Page &page, const GradeProgress &progress, int slot)
{
    drawChartFrame(page, progress);
    for (int s = 1; s <= sheet::Subjects; ++s)
        page.polyline(SubjectDeviationPoints(progress, slot, s), 0.25,
                      SubjectColours[static_cast<size_t>(s - 1)]);
    const auto ranks = FiveSubjectRankPoints(progress, slot);
    page.polyline(ranks, 0.4, RankColour);
    page.markers(ranks, 1.2, RankColour, false);
    const auto deviations = FiveSubjectDeviationPoints(progress, slot);
    page.polyline(deviations, 0.6, Qt::black);
    page.markers(deviations, 1.6, Qt::black, true);
    drawChartLegend(page);
}

void drawRemarkBox(Page &page)
{
    page.box(PageLeft, RemarkTop, PageRight, RemarkBottom, 0.3);
    page.font(Gothic, 9, true);
    page.text(PageLeft + 2, RemarkTop + 1.5, QStringLiteral("所見"));
    // The writing lines fall at 257, 266 and 275 mm; the next one, 284, is not below 283 and is
    // not drawn.
    for (double y = RemarkTop + 12; y < RemarkBottom - 2; y += 9)
        page.line(PageLeft + 3, y, PageRight - 3, y, 0.05, QColor(160, 160, 160), PenStyle::Dotted);
}

} // namespace

std::vector<QPointF> FiveSubjectDeviationPoints(const GradeProgress &progress, int slot)
{
    // Index 2 of the totals is the five-subject total, the same one whose ranked count scales the
    // rank axis.
    return pointsOf(
        progress, slot, [](const ProgressEntry &e) { return e.totalDeviation[2]; }, deviationAt);
}

std::vector<QPointF> FiveSubjectRankPoints(const GradeProgress &progress, int slot)
{
    return pointsOf(
        progress, slot, [](const ProgressEntry &e) { return e.totalRank[2]; },
        progresschart::rankY);
}

std::vector<QPointF> SubjectDeviationPoints(const GradeProgress &progress, int slot, int subject)
{
    return pointsOf(
        progress, slot,
        [subject](const ProgressEntry &e) { return e.deviation[static_cast<size_t>(subject)]; },
        deviationAt);
}

QString ProgressStudentCaption(const Session &session, int slot)
{
    const StudentRecord &student = studentAt(session, slot);
    const int code = student.ClassNo.at(session.EditGrade);
    // A code of 305 gives class 3 and number 5.
    return FullWidthDigits(code / 100) + QStringLiteral("組　") + FullWidthDigits(code % 100) +
           QStringLiteral("番　") + cp932::toDisplay(student.Name.toByteArray()).trimmed();
}

// A lookup finds the font's table by linear search, adding an empty table for a new font. Only a
// text not seen before in that font is measured, and its width is stored.
int ProgressTextWidths::width(DrawingSurface &surface, const FontSpec &font, const QString &text)
{
    // A page uses a handful of fonts: a short list beats hashing the font with every text.
    auto fontWidths = std::find_if(m_fonts.begin(), m_fonts.end(),
                                   [&font](const auto &entry) { return entry.first == font; });
    if (fontWidths == m_fonts.end())
        fontWidths = m_fonts.insert(m_fonts.end(), {font, {}});
    QHash<QString, int> &widths = fontWidths->second;
    const auto known = widths.constFind(text);
    if (known != widths.constEnd())
        return *known;
    // textExtent measures in the surface's current font, so the caller must have set `font` on the
    // surface; Page::font does both together.
    const int measured = surface.textExtent(text).width();
    widths.insert(text, measured);
    return measured;
}

void DrawProgressPage(DrawingSurface &surface, const Session &session,
                      const GradeProgress &progress, int slot, ProgressTextWidths *widths)
{
    // Without a caller's cache the widths live only for this page.
    ProgressTextWidths ownWidths;
    Page page(surface, widths ? *widths : ownWidths);
    drawHeader(page, session, slot);
    // With 5 tests the table ends at 30 + 5 + 5 × 7.2 = 71 mm.
    const double tableBottom =
        TableTop + HeadingHeight + static_cast<double>(progress.tests.size()) * 2 * LineHeight;
    drawTableHeadings(page, tableBottom);
    drawTestRows(page, progress, slot);
    // With no tests the table is only its headings, and this line explains the empty table.
    if (progress.tests.empty()) {
        page.font(Mincho, 10);
        page.text(PageLeft + 2, tableBottom + 2, QStringLiteral("この学年には成績がありません。"));
    }
    drawChart(page, progress, slot);
    drawRemarkBox(page);
}

std::vector<int> ProgressSlots(const Session &session, const std::vector<int> &classes,
                               std::optional<int> studentCode)
{
    std::vector<int> studentSlots;
    for (int classNo : classes)
        for (int slot : ClassStudentSlots(session, classNo))
            if (!studentCode ||
                studentAt(session, slot).ClassNo.at(session.EditGrade) == *studentCode)
                studentSlots.push_back(slot);
    return studentSlots;
}

bool PrintProgressPages(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                        const GradeProgress &progress, const std::vector<int> &studentSlots)
{
    printing::PageSetup setup = target.pageSetup();
    // Forces A4 portrait whatever the target was set to before.
    setup.paper = QPageSize::A4;
    setup.orientation = QPageLayout::Portrait;
    target.setPageSetup(setup);
    prompter.status(QStringLiteral("　成績推移表を印刷しています。"));
    // When the document cannot start, the status is cleared before the error is shown.
    if (!target.beginDocument(QStringLiteral("成績推移表"))) {
        prompter.status(QString());
        prompter.message(QStringLiteral("印刷を開始できませんでした。\n") + target.errorString());
        return false;
    }
    ProgressTextWidths widths;
    bool ok = true;
    // The loop stops after the first failed newPage, and each page but the first needs a new
    // sheet.
    for (size_t i = 0; i < studentSlots.size() && ok; ++i) {
        if (i > 0)
            ok = target.newPage();
        if (ok)
            DrawProgressPage(target.surface(), session, progress, studentSlots[i], &widths);
    }
    // endDocument is called first, so a document that was begun is always closed, even after an
    // earlier failure.
    ok = target.endDocument() && ok;
    prompter.status(QString());
    if (!ok)
        prompter.message(QStringLiteral("印刷に失敗しました。\n") + target.errorString());
    return ok;
}
