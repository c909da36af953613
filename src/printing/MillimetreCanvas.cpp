/*
 * Turns student-sheet millimetres into device pixels and draws with them on a DrawingSurface.
 * MillimetreTransform scales by pixels per millimetre, adds its offset and then applies the paper
 * zoom. MillimetreCanvas builds each rectangle from two transformed corners and keeps one brush
 * that box() and circle() put back after drawing. Each drawing primitive except text() sets its
 * own pen first, so only fill() leaves pen state behind for later calls.
 */
#include "printing/MillimetreCanvas.h"

#include <algorithm>
#include <cmath>

namespace printing {

// std::lround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToPixel(double value)
{
    return static_cast<int>(std::lround(value));
}

// At 600 dpi, sx = 600 / 25.4 × 1.06 ≈ 25.04 px/mm, and ox = trunc(6.5 × 25.04 + 0.5) =
// trunc(163.26) = 163 px; oy stays 0.
MillimetreTransform MillimetreTransform::studentSheet(int dpiX, int dpiY, bool a4)
{
    MillimetreTransform t;
    t.sx = dpiX / 25.4 * 1.06;
    t.sy = dpiY / 25.4 * 1.06;
    t.ox = std::trunc(6.5 * t.sx + 0.5);
    t.oy = 0;
    t.zoom = a4 ? A4Zoom : 1.0;
    return t;
}

// The offset is added before the zoom, so on A4 the margin grows too: x = 10 mm at 600 dpi gives
// (250.4 + 163) × 1.1538 ≈ 477 px.
QPoint MillimetreTransform::point(double x, double y) const
{
    return {RoundToPixel((x * sx + ox) * zoom), RoundToPixel((y * sy + oy) * zoom)};
}

// Unlike fontHeight(), this ignores the zoom. At 600 dpi, 0.1 mm is about 2.5 px and rounds to 3;
// 0.01 mm rounds to 0 and is raised to 1.
int MillimetreTransform::penWidth(double mm) const
{
    return std::max(1, RoundToPixel(mm * sx));
}

int MillimetreTransform::fontHeight(double mm) const
{
    return std::max(1, RoundToPixel(mm * sy * zoom));
}

MillimetreCanvas::MillimetreCanvas(DrawingSurface &surface, const MillimetreTransform &transform)
    : m_surface(surface), m_transform(transform)
{}

// The size is the difference of the two rounded corners, not a rounded size, so boxes sharing an
// edge land on the same pixel.
QRect MillimetreCanvas::rectOf(double left, double top, double right, double bottom) const
{
    const QPoint topLeft = m_transform.point(left, top);
    const QPoint bottomRight = m_transform.point(right, bottom);
    return {topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())};
}

void MillimetreCanvas::setPen(PenStyle style, double width)
{
    // Dotted and dashed pens are one pixel whatever width is asked; the pen is always black.
    const int pixels = style == PenStyle::Solid ? m_transform.penWidth(width) : 1;
    m_surface.setPen(PenSpec{pixels, Qt::black, style});
}

void MillimetreCanvas::text(const QString &font, const QString &text, double size, double top,
                            double left, const QColor &color)
{
    FontSpec style;
    style.name = font;
    // Only pixelHeight is set, so the FontSpec's point size has no effect on the result.
    style.pixelHeight = m_transform.fontHeight(size);
    style.color = color;
    m_surface.setFont(style);
    m_surface.drawText(m_transform.point(left, top), text);
}

void MillimetreCanvas::box(PenStyle style, double width, double left, double top, double right,
                           double bottom)
{
    setPen(style, width);
    // A clear brush keeps drawRect to an outline; the canvas brush is then restored for later
    // fills.
    m_surface.setBrush(BrushSpec{BrushStyle::Clear});
    m_surface.drawRect(rectOf(left, top, right, bottom));
    m_surface.setBrush(m_brush);
}

void MillimetreCanvas::roundedBox(PenStyle style, double width, double left, double top,
                                  double right, double bottom)
{
    setPen(style, width);
    // m_brush is only ever solid white, so the interior is painted white over anything beneath.
    m_surface.setBrush(m_brush);
    // The corner ellipse is 5 mm across whatever the paper: a radius of 2.5 mm.
    m_surface.drawRoundedRect(rectOf(left, top, right, bottom), RoundToPixel(2.5 * m_transform.sx),
                              RoundToPixel(2.5 * m_transform.sy));
}

void MillimetreCanvas::fill(BrushStyle style, double left, double top, double right, double bottom)
{
    const QRect rect = rectOf(left, top, right, bottom);
    // A hatch is laid on a white fill first, so the gaps between its black lines are white rather
    // than whatever lay under the rectangle.
    if (style == BrushStyle::BackwardDiagonal || style == BrushStyle::DiagonalCross) {
        m_surface.setBrush(BrushSpec{BrushStyle::Solid, Qt::white});
        m_surface.fillRect(rect);
        m_surface.setBrush(BrushSpec{style, Qt::black});
    } else {
        m_surface.setBrush(BrushSpec{style, Qt::white});
    }
    m_surface.fillRect(rect);
    // The canvas brush is stored as well as set, so box() and circle() restore this solid white
    // afterwards.
    m_surface.setPen(PenSpec{1, Qt::black, PenStyle::Solid});
    m_brush = BrushSpec{BrushStyle::Solid, Qt::white};
    m_surface.setBrush(m_brush);
}

void MillimetreCanvas::line(PenStyle style, double width, double x1, double y1, double x2,
                            double y2)
{
    setPen(style, width);
    m_surface.drawLine(m_transform.point(x1, y1), m_transform.point(x2, y2));
}

void MillimetreCanvas::circle(PenStyle style, double width, double radius, double centreY,
                              double centreX)
{
    setPen(style, width);
    // The 200 mm test is made on the layout's millimetres, before any transform or zoom.
    const bool painted = centreY < 200;
    m_surface.setBrush(painted ? BrushSpec{BrushStyle::Solid, Qt::white}
                               : BrushSpec{BrushStyle::Clear});
    m_surface.drawEllipse(
        rectOf(centreX - radius, centreY - radius, centreX + radius, centreY + radius));
    m_surface.setBrush(m_brush);
}

} // namespace printing
