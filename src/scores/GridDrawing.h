// The three ways a grid form draws a cell's text: right-aligned (scores, numbers),
// left-aligned and centred (headers, marks, names). Each fills the whole cell, then
// writes the text once, vertically centred.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QRect>
#include <QString>

class QPainter;

// The colours the grid chose for a cell before the form draws it (selected cells come
// with the highlight brush), and the system colours the rules compare against.
struct CellCanvas
{
    QColor brush;
    QColor text;
    QColor window;
    QColor windowText;
    QColor highlight;
};

// The colours a cell is finally painted with and where its text starts.
struct CellPaint
{
    QColor background;
    QColor text;
    QFont::Weight weight = QFont::Normal;
    int x = 0;
    int y = 0;
};

// Olive marks a selected cell whose own colour would otherwise hide the selection.
QColor olive();

CellPaint rightAlignedPaint(const CellCanvas &canvas, const QRect &cell, int textWidth,
                            int textHeight, const QColor &colour);
CellPaint leftAlignedPaint(const CellCanvas &canvas, const QRect &cell, int textHeight);
CellPaint centredPaint(const CellCanvas &canvas, const QRect &cell, int textWidth, int textHeight,
                       QFont::Weight weight, const QColor &fontColour, const QColor &background);

// A font with its metrics, made once for all the cells of a paint: making them per cell
// costs more than drawing the cell. Short texts (scores, marks) keep their width, so
// such a text is shaped only when it is drawn.
class CellFont
{
public:
    explicit CellFont(const QFont &font);
    const QFont &font() const { return m_font; }
    const QFontMetrics &metrics() const { return m_metrics; }
    int width(const QString &text) const;

private:
    QFont m_font;
    QFontMetrics m_metrics;
    mutable QHash<QString, int> m_widths;
};

// Draw with `font` (its weight included), as the functions below do with the painter's.
void drawRightAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                      const QString &text, const QColor &colour, const CellFont &font);
void drawCentred(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                 const QString &text, const CellFont &font, const QColor &fontColour,
                 const QColor &background);

// Draw with the painter's current font.
void drawRightAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                      const QString &text, const QColor &colour);
void drawLeftAligned(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                     const QString &text);
void drawCentred(QPainter &painter, const CellCanvas &canvas, const QRect &cell,
                 const QString &text, QFont::Weight weight, const QColor &fontColour,
                 const QColor &background);
