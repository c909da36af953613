// Drawing in millimetres for the pages laid out on paper measures (the student sheet):
// a transform from millimetres to device pixels with the layout's stretch, offset and
// paper zoom, and the few primitives those pages are built from.
#pragma once

#include "printing/DrawingSurface.h"

#include <QColor>
#include <QPoint>
#include <QString>

namespace printing {

struct MillimetreTransform
{
    // B5 layouts are enlarged by this much on A4 (210 / 182).
    static constexpr double A4Zoom = 1.1538461;

    double sx = 1; // pixels per millimetre, horizontally
    double sy = 1; // pixels per millimetre, vertically
    double ox = 0; // pixels added before the zoom
    double oy = 0;
    double zoom = 1;

    // The student sheet's transform: the printer's pixels per millimetre stretched by
    // 1.06, 6.5 mm in from the left, and the paper zoom for A4.
    static MillimetreTransform studentSheet(int dpiX, int dpiY, bool a4);

    QPoint point(double x, double y) const;
    // A pen width in millimetres as pixels (not zoomed), at least one pixel.
    int penWidth(double mm) const;
    // A character height in millimetres as pixels.
    int fontHeight(double mm) const;
};

// Rounds half away from zero, as the layouts' pixel positions are rounded.
int RoundToPixel(double value);

class MillimetreCanvas
{
public:
    MillimetreCanvas(DrawingSurface &surface, const MillimetreTransform &transform);

    const MillimetreTransform &transform() const { return m_transform; }
    DrawingSurface &surface() { return m_surface; }

    // Text with its top-left corner at (left, top), `size` mm high.
    void text(const QString &font, const QString &text, double size, double top, double left,
              const QColor &color = Qt::black);
    // Outline only; the interior stays as it is.
    void box(PenStyle style, double width, double left, double top, double right, double bottom);
    // Corners rounded with a 5 mm ellipse; the interior takes the current brush.
    void roundedBox(PenStyle style, double width, double left, double top, double right,
                    double bottom);
    // Paints the rectangle; a hatch is black lines on white. Leaves a black pen and a
    // white brush behind.
    void fill(BrushStyle style, double left, double top, double right, double bottom);
    // A dotted or dashed line is always one pixel wide.
    void line(PenStyle style, double width, double x1, double y1, double x2, double y2);
    // White inside when the centre lies above 200 mm, so a mark hides the lines under
    // it; lower down (the seal circle) the inside stays clear and "印" shows through.
    void circle(PenStyle style, double width, double radius, double centreY, double centreX);

private:
    QRect rectOf(double left, double top, double right, double bottom) const;
    void setPen(PenStyle style, double width);

    DrawingSurface &m_surface;
    MillimetreTransform m_transform;
    BrushSpec m_brush{BrushStyle::Solid, Qt::white};
};

} // namespace printing
