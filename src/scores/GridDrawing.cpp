/*
 * Draws one grid cell in three steps. First, an alignment function turns the grid's chosen colours
 * into a CellPaint, which gives the final background, the text colour and the text origin. Next,
 * paint fills the cell and draws the text, clipped to the cell. Last, the painter's state is
 * restored. CellFont carries the font, its metrics and a width cache that a caller can reuse
 * across cells. The overloads without a CellFont build a fresh one from the painter's font on
 * every call.
 */
#include "scores/GridDrawing.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The cell's right and bottom edges are exclusive, as the cell rectangles are laid out.
int rightEdge(const QRect &cell)
{
    return cell.x() + cell.width();
}

int textTop(const QRect &cell, int textHeight)
{
    // Centres the text vertically, rounding down. For example, a cell at y 10 with height 20 and
    // text height 15 gives a top of 12.
    return cell.y() + (cell.height() - textHeight) / 2;
}

void paint(QPainter &painter, const QRect &cell, const QString &text, const CellPaint &how,
           const CellFont &font)
{
    // Saving and restoring keeps the clip, font and pen of this cell from reaching the next one.
    painter.save();
    // Text wider than its cell must not spill over the neighbours' numbers.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.fillRect(cell, how.background);
    painter.setFont(font.font());
    painter.setPen(how.text);
    // drawText takes the baseline, so the ascent is added to the text's top.
    painter.drawText(how.x, how.y + font.metrics().ascent(), text);
    painter.restore();
}

QFont withWeight(QFont font, QFont::Weight weight)
{
    font.setWeight(weight);
    return font;
}

// Longer texts (names) are many and seldom drawn twice in a row.
constexpr qsizetype KeptWidthLength = 4;
constexpr qsizetype KeptWidths = 1024;

} // namespace

QColor olive()
{
    return QColor(128, 128, 0);
}

CellPaint rightAlignedPaint(const CellCanvas &canvas, const QRect &cell, int textWidth,
                            int textHeight, const QColor &colour)
{
    CellPaint how{canvas.brush, canvas.text};
    // A colour equal to the window colour means the cell has no colour of its own, and it keeps
    // the grid's brush and text. A coloured cell that is selected (its brush is the highlight) is
    // drawn olive with window-coloured text. Otherwise it shows its own colour with window text.
    if (colour != canvas.window) {
        if (canvas.brush == canvas.highlight) {
            how.background = olive();
            how.text = canvas.window;
        } else {
            how.background = colour;
            how.text = canvas.windowText;
        }
    }
    // Leaves a 3-pixel right margin. For example, a cell at x 100 and width 40 with text 20 wide
    // gives x = 117.
    how.x = rightEdge(cell) - textWidth - 3;
    how.y = textTop(cell, textHeight);
    return how;
}

CellPaint leftAlignedPaint(const CellCanvas &canvas, const QRect &cell, int textHeight)
{
    CellPaint how{canvas.brush, canvas.text};
    how.x = cell.x() + 3;
    how.y = textTop(cell, textHeight);
    return how;
}

CellPaint centredPaint(const CellCanvas &canvas, const QRect &cell, int textWidth, int textHeight,
                       QFont::Weight weight, const QColor &fontColour, const QColor &background)
{
    // The given font colour is always used; the background replaces the grid's brush only when it
    // differs from the window colour.
    CellPaint how{canvas.brush, fontColour, weight};
    if (background != canvas.window)
        how.background = background;
    // Centres horizontally, rounding down. For example, a cell at x 0 and width 50 with text 21
    // wide gives x = 14.
    how.x = cell.x() + (cell.width() - textWidth) / 2;
    how.y = textTop(cell, textHeight);
    return how;
}

CellFont::CellFont(const QFont &font) : m_font(font), m_metrics(font) {}

// Texts longer than four characters are measured every time. Shorter ones are looked up first;
// when the cache reaches 1024 entries it is emptied completely before the new width is added.
int CellFont::width(const QString &text) const
{
    if (text.size() > KeptWidthLength)
        return m_metrics.horizontalAdvance(text);
    if (const auto kept = m_widths.constFind(text); kept != m_widths.constEnd())
        return *kept;
    if (m_widths.size() >= KeptWidths)
        m_widths.clear();
    const int width = m_metrics.horizontalAdvance(text);
    m_widths.insert(text, width);
    return width;
}

void drawRightAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                      const QString &text, const QColor &colour, const CellFont &font)
{
    CellPaint how =
        rightAlignedPaint(canvas, cell, font.width(text), font.metrics().height(), colour);
    how.weight = font.font().weight();
    paint(painter, cell, text, how, font);
}

void drawCentred(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                 const QString &text, const CellFont &font, const QColor &fontColour,
                 const QColor &background)
{
    const auto weight = font.font().weight();
    paint(painter, cell, text,
          centredPaint(canvas, cell, font.width(text), font.metrics().height(), weight, fontColour,
                       background),
          font);
}

// Builds a new CellFont on each call, so nothing cached here outlives the call.
void drawRightAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                      const QString &text, const QColor &colour)
{
    drawRightAligned(painter, canvas, cell, text, colour, CellFont(painter.font()));
}

void drawLeftAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                     const QString &text)
{
    const CellFont font(painter.font());
    CellPaint how = leftAlignedPaint(canvas, cell, font.metrics().height());
    how.weight = font.font().weight();
    paint(painter, cell, text, how, font);
}

void drawCentred(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                 const QString &text, QFont::Weight weight, const QColor &fontColour,
                 const QColor &background)
{
    // Uses a copy of the painter's font with the requested weight; the painter's own font is left
    // unchanged.
    drawCentred(painter, canvas, cell, text, CellFont(withWeight(painter.font(), weight)),
                fontColour, background);
}
