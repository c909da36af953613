#include "printing/PainterSurface.h"
#include "printing/Fonts.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace printing {

namespace {

constexpr size_t MadeFontsKept = 64;

Qt::PenStyle qtPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dotted:
        return Qt::DotLine;
    case PenStyle::Dashed:
        return Qt::DashLine;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

Qt::BrushStyle qtBrushStyle(BrushStyle style)
{
    switch (style) {
    case BrushStyle::Solid:
        return Qt::SolidPattern;
    case BrushStyle::BackwardDiagonal:
        return Qt::BDiagPattern;
    case BrushStyle::DiagonalCross:
        return Qt::DiagCrossPattern;
    case BrushStyle::Clear:
        break;
    }
    return Qt::NoBrush;
}

} // namespace

PainterSurface::PainterSurface(QPainter &painter) : m_painter(painter)
{
    setFont(FontSpec{QStringLiteral("ＭＳ 明朝")});
    setPen(PenSpec{});
    setBrush(BrushSpec{});
}

int PainterSurface::dpiX() const
{
    return m_painter.device()->logicalDpiX();
}

int PainterSurface::dpiY() const
{
    return m_painter.device()->logicalDpiY();
}

QSize PainterSurface::pageSize() const
{
    return {m_painter.device()->width(), m_painter.device()->height()};
}

void PainterSurface::setFont(const FontSpec &font)
{
    if (m_current && m_current->spec == font)
        return;
    const auto made = std::find_if(m_fonts.begin(), m_fonts.end(),
                                   [&](const MadeFont &f) { return f.spec == font; });
    if (made != m_fonts.end()) {
        m_current = &*made;
    } else {
        // A page uses a handful of fonts; a run of ever new sizes starts the list again.
        if (m_fonts.size() >= MadeFontsKept)
            m_fonts.clear();
        QFont qfont = toQFont(font, dpiY());
        QFontMetrics metrics(qfont, m_painter.device());
        m_current = &m_fonts.emplace_back(MadeFont{font, std::move(qfont), std::move(metrics)});
    }
    m_painter.setFont(m_current->font);
    // A text colour that changed takes effect with the next text.
    if (m_textPenActive)
        m_painter.setPen(m_current->spec.color);
}

void PainterSurface::setPen(const PenSpec &pen)
{
    m_linePen = QPen(pen.color, pen.width, qtPenStyle(pen.style), Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(m_linePen);
    m_textPenActive = false;
}

void PainterSurface::setBrush(const BrushSpec &brush)
{
    m_painter.setBrush(QBrush(brush.color, qtBrushStyle(brush.style)));
}

void PainterSurface::useTextPen()
{
    if (m_textPenActive)
        return;
    m_painter.setPen(m_current->spec.color);
    m_textPenActive = true;
}

void PainterSurface::useLinePen()
{
    if (!m_textPenActive)
        return;
    m_painter.setPen(m_linePen);
    m_textPenActive = false;
}

void PainterSurface::drawText(QPoint topLeft, const QString &text)
{
    useTextPen();
    m_painter.drawText(QPoint(topLeft.x(), topLeft.y() + m_current->metrics.ascent()), text);
}

QSize PainterSurface::textExtent(const QString &text) const
{
    return {m_current->metrics.horizontalAdvance(text), m_current->metrics.height()};
}

QRect PainterSurface::measureWrappedText(const QRect &bounds, const QString &text) const
{
    return measureWrapped(m_current->metrics, bounds, text);
}

void PainterSurface::drawWrappedText(const QRect &bounds, const QString &text)
{
    useTextPen();
    m_painter.drawText(bounds, WrapFlags, text);
}

void PainterSurface::drawLine(QPoint from, QPoint to)
{
    useLinePen();
    m_painter.drawLine(from, to);
}

void PainterSurface::drawRect(const QRect &rect)
{
    useLinePen();
    m_painter.drawRect(rect);
}

void PainterSurface::drawRoundedRect(const QRect &rect, int radiusX, int radiusY)
{
    useLinePen();
    m_painter.drawRoundedRect(rect, radiusX, radiusY, Qt::AbsoluteSize);
}

void PainterSurface::drawEllipse(const QRect &rect)
{
    useLinePen();
    m_painter.drawEllipse(rect);
}

void PainterSurface::fillRect(const QRect &rect)
{
    m_painter.fillRect(rect, m_painter.brush());
}

} // namespace printing
