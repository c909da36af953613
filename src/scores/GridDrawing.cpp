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
    return cell.y() + (cell.height() - textHeight) / 2;
}

void paint(QPainter &painter, const QRect &cell, const QString &text, const CellPaint &how)
{
    painter.save();
    // Text wider than its cell must not spill over the neighbours' numbers.
    painter.setClipRect(cell, Qt::IntersectClip);
    painter.fillRect(cell, how.background);
    QFont font = painter.font();
    font.setWeight(how.weight);
    painter.setFont(font);
    painter.setPen(how.text);
    const QFontMetrics metrics(font);
    painter.drawText(how.x, how.y + metrics.ascent(), text);
    painter.restore();
}

} // namespace

QColor olive()
{
    return QColor(128, 128, 0);
}

CellPaint rightAlignedPaint(const CellCanvas &canvas, const QRect &cell, int textWidth,
                            int textHeight, const QColor &colour)
{
    CellPaint how{canvas.brush, canvas.text};
    if (colour != canvas.window) {
        if (canvas.brush == canvas.highlight) {
            how.background = olive();
            how.text = canvas.window;
        } else {
            how.background = colour;
            how.text = canvas.windowText;
        }
    }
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
    CellPaint how{canvas.brush, fontColour, weight};
    if (background != canvas.window)
        how.background = background;
    how.x = cell.x() + (cell.width() - textWidth) / 2;
    how.y = textTop(cell, textHeight);
    return how;
}

void drawRightAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                      const QString &text, const QColor &colour)
{
    const QFontMetrics metrics(painter.font());
    CellPaint how =
        rightAlignedPaint(canvas, cell, metrics.horizontalAdvance(text), metrics.height(), colour);
    how.weight = painter.font().weight();
    paint(painter, cell, text, how);
}

void drawLeftAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                     const QString &text)
{
    const QFontMetrics metrics(painter.font());
    CellPaint how = leftAlignedPaint(canvas, cell, metrics.height());
    how.weight = painter.font().weight();
    paint(painter, cell, text, how);
}

void drawCentred(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                 const QString &text, QFont::Weight weight, const QColor &fontColour,
                 const QColor &background)
{
    QFont font = painter.font();
    font.setWeight(weight);
    const QFontMetrics metrics(font);
    paint(painter, cell, text,
          centredPaint(canvas, cell, metrics.horizontalAdvance(text), metrics.height(), weight,
                       fontColour, background));
}
