/*
 * Implements DrawingSurface on a QPainter. Each FontSpec is turned into a QFont once and kept
 * together with its metrics, ascent, height and a width cache; m_current points at the entry in
 * use, and every text call reads it. The painter holds a single pen that flips between the font's
 * colour and the line pen, and useTextPen() and useLinePen() change it only when text follows a
 * line or a line follows text. Fonts without a bold face get their bold by stroking the glyph
 * outline.
 */
#include "printing/PainterSurface.h"
#include "printing/Fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace printing {

namespace {

// When the list reaches this size it is emptied whole, not trimmed.
constexpr size_t MadeFontsKept = 64;

// Any value not listed falls back to a solid line.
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
    // Setting a font here makes m_current non-null before any text or measuring call, all of which
    // dereference it. The pen defaults to 1 px solid black and the brush to clear.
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
    // A dpi of 0 or below means the painter's device is asked instead.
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
    // QFontInfo names the family actually resolved after substitution, so the test looks at the
    // installed font and not at the name asked for.
    const QString family = QFontInfo(font).family();
    const QStringList styles = QFontDatabase::styles(family);
    return std::any_of(styles.begin(), styles.end(), [&family](const QString &style) {
        return QFontDatabase::weight(family, style) >= QFont::DemiBold;
    });
}

} // namespace

void PainterSurface::setFont(const FontSpec &font)
{
    // FontSpec equality includes the colour, so the same face in another colour gets its own
    // entry.
    if (m_current && m_current->fontSpec == font)
        return;
    const auto made = std::find_if(m_fonts.begin(), m_fonts.end(),
                                   [&](const MadeFont &f) { return f.fontSpec == font; });
    if (made != m_fonts.end()) {
        m_current = &*made;
    } else {
        // A page uses a handful of fonts; a run of ever new sizes starts the list again.
        if (m_fonts.size() >= MadeFontsKept)
            m_fonts.clear();
        QFont qfont = toQFont(font, dpiY());
        // Without a bold face the text is drawn once in the regular face and its
        // outline stroked, so it looks bold and reads once.
        const bool outlineBold = font.bold && !hasBoldFace(qfont);
        if (outlineBold)
            qfont.setBold(false);
        // Metrics taken on the painter's device measure at the device's resolution, matching what
        // is drawn.
        QFontMetrics metrics(qfont, m_painter.device());
        const int ascent = metrics.ascent();
        const int height = metrics.height();
        TextWidths widths(qfont, m_painter.device());
        // emplace_back may reallocate the vector; only m_current holds a pointer into it, and it
        // takes the new element's address here.
        m_current = &m_fonts.emplace_back(MadeFont{font, std::move(qfont), std::move(metrics),
                                                   ascent, height, outlineBold, std::move(widths)});
    }
    m_painter.setFont(m_current->font);
    // A text colour that changed takes effect with the next text.
    if (m_textPenActive)
        m_painter.setPen(m_current->fontSpec.color);
}

void PainterSurface::setPen(const PenSpec &pen)
{
    // Flat caps and miter joins make lines stop exactly at their end points, with no cap added
    // beyond them. Because the painter now holds the line pen, the text-pen flag is cleared.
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
    m_painter.setPen(m_current->fontSpec.color);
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
    // QPainter::drawText with a point places the baseline there, so the ascent is added: with an
    // ascent of 40 px, a top at y = 100 draws the baseline at y = 140.
    const QPoint baseline(topLeft.x(), topLeft.y() + m_current->ascent);
    m_painter.drawText(baseline, text);
    if (m_current->outlineBold) {
        QPainterPath outline;
        outline.addText(baseline, m_current->font, text);
        // The stroke is a 28th of the pixel size, at least 1 px: a 56 px font gets 1 px and an 84
        // px font gets 3 px.
        m_painter.strokePath(outline, QPen(m_current->fontSpec.color,
                                           std::max(1.0, m_current->font.pixelSize() / 28.0)));
    }
}

QSize PainterSurface::textExtent(const QString &text) const
{
    // The height is the font's line height, not the glyphs' own box, so single lines measure the
    // same whatever characters they hold.
    return {m_current->widths.width(text), m_current->height};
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
    // fillRect uses no pen, so the pen is left as it is; the area is painted with whatever brush
    // was set last.
    m_painter.fillRect(rect, m_painter.brush());
}

} // namespace printing
