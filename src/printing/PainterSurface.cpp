#include "printing/PainterSurface.h"
#include "printing/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

namespace printing {

namespace {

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

PainterSurface::PainterSurface(QPainter &painter, int dpi, QSize pageSize)
    : m_painter(painter), m_dpi(dpi), m_pageSize(pageSize)
{
    setFont(FontSpec{QStringLiteral("ＭＳ 明朝")});
    setPen(PenSpec{});
    setBrush(BrushSpec{});
}

int PainterSurface::dpiX() const
{
    return m_dpi > 0 ? m_dpi : m_painter.device()->logicalDpiX();
}

int PainterSurface::dpiY() const
{
    return m_dpi > 0 ? m_dpi : m_painter.device()->logicalDpiY();
}

QSize PainterSurface::pageSize() const
{
    if (m_dpi > 0)
        return m_pageSize;
    return {m_painter.device()->width(), m_painter.device()->height()};
}

namespace {

// Whether the font drawn for `font` has a bold face of its own. The IPA fonts have
// none, and Qt's made-up bold writes every text twice into a PDF, which a reader then
// copies and searches as "第第１１学学年年".
bool hasBoldFace(const QFont &font)
{
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&family](const QString &style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

} // namespace

void PainterSurface::setFont(const FontSpec &font)
{
    // Reports switch between a few fonts on every row; building the same font and
    // its metrics again each time would cost more than the drawing itself.
    if (m_ascent > 0 && font == m_fontSpec)
        return;
    m_fontSpec = font;
    m_font = toQFont(font, dpiY());
    // Without a bold face the text is drawn once in the regular face and its outline
    // stroked, so it looks bold and reads once.
    m_outlineBold = font.bold && !hasBoldFace(m_font);
    if (m_outlineBold)
        m_font.setBold(false);
    m_ascent = QFontMetrics(m_font, m_painter.device()).ascent();
    m_textColor = font.color;
    m_painter.setFont(m_font);
}

void PainterSurface::setPen(const PenSpec &pen)
{
    QPen qpen(pen.color, pen.width, qtPenStyle(pen.style), Qt::FlatCap, Qt::MiterJoin);
    m_painter.setPen(qpen);
}

void PainterSurface::setBrush(const BrushSpec &brush)
{
    m_painter.setBrush(QBrush(brush.color, qtBrushStyle(brush.style)));
}

void PainterSurface::drawText(QPoint topLeft, const QString &text)
{
    // Text takes the font's colour, lines keep the pen's: switch just for the text.
    const QPen linePen = m_painter.pen();
    m_painter.setPen(m_textColor);
    const QPoint baseline(topLeft.x(), topLeft.y() + m_ascent);
    m_painter.drawText(baseline, text);
    if (m_outlineBold) {
        QPainterPath outline;
        outline.addText(baseline, m_font, text);
        m_painter.strokePath(outline, QPen(m_textColor, std::max(1.0, m_font.pixelSize() / 28.0)));
    }
    m_painter.setPen(linePen);
}

QSize PainterSurface::textExtent(const QString &text) const
{
    const QFontMetrics metrics(m_font, m_painter.device());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QRect PainterSurface::measureWrappedText(const QRect &bounds, const QString &text) const
{
    return measureWrapped(QFontMetrics(m_font, m_painter.device()), bounds, text);
}

void PainterSurface::drawWrappedText(const QRect &bounds, const QString &text)
{
    const QPen linePen = m_painter.pen();
    m_painter.setPen(m_textColor);
    m_painter.drawText(bounds, WrapFlags, text);
    m_painter.setPen(linePen);
}

void PainterSurface::drawLine(QPoint from, QPoint to)
{
    m_painter.drawLine(from, to);
}

void PainterSurface::drawRect(const QRect &rect)
{
    m_painter.drawRect(rect);
}

void PainterSurface::drawRoundedRect(const QRect &rect, int radiusX, int radiusY)
{
    m_painter.drawRoundedRect(rect, radiusX, radiusY, Qt::AbsoluteSize);
}

void PainterSurface::drawEllipse(const QRect &rect)
{
    m_painter.drawEllipse(rect);
}

void PainterSurface::fillRect(const QRect &rect)
{
    m_painter.fillRect(rect, m_painter.brush());
}

} // namespace printing
