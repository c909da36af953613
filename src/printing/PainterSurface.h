// The drawing surface on a QPainter: serves printers, PDF files and print preview alike.
#pragma once

#include "printing/DrawingSurface.h"
#include "printing/TextWidths.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPen>
#include <vector>

class QPainter;

namespace printing {

class PainterSurface : public DrawingSurface
{
public:
    // The painter must be active on its device for as long as the surface is used.
    explicit PainterSurface(QPainter &painter);
    // For a device without a page of its own (a recorded picture): the surface
    // reports this resolution and page size, and the painter takes device pixels.
    PainterSurface(QPainter &painter, int dpi, QSize pageSize);

    int dpiX() const override;
    int dpiY() const override;
    QSize pageSize() const override;

    void setFont(const FontSpec &font) override;
    void setPen(const PenSpec &pen) override;
    void setBrush(const BrushSpec &brush) override;

    void drawText(QPoint topLeft, const QString &text) override;
    QSize textExtent(const QString &text) const override;
    QRect measureWrappedText(const QRect &bounds, const QString &text) const override;
    void drawWrappedText(const QRect &bounds, const QString &text) override;

    void drawLine(QPoint from, QPoint to) override;
    void drawRect(const QRect &rect) override;
    void drawRoundedRect(const QRect &rect, int radiusX, int radiusY) override;
    void drawEllipse(const QRect &rect) override;
    void fillRect(const QRect &rect) override;

private:
    // A font a page used, made once with its metrics: reports switch between a few
    // fonts on every row.
    struct MadeFont
    {
        FontSpec fontSpec;
        QFont font;
        QFontMetrics metrics;
        // Asked of the metrics once: every ask looks the font engine up again.
        int ascent = 0;
        int height = 0;
        bool outlineBold = false; // bold by an outline stroke: the font has no bold face
        // Tables measure a text to centre or align it and then draw it: most measures
        // are answered without shaping the text twice.
        mutable TextWidths widths;
    };
    // Text takes the font's colour, lines keep the pen's: the painter's pen changes
    // only when a text follows a line or a line a text, not around every text.
    void useTextPen();
    void useLinePen();

    QPainter &m_painter;
    int m_dpi = 0; // 0: the device's own
    QSize m_pageSize;
    std::vector<MadeFont> m_fonts;
    const MadeFont *m_current = nullptr;
    QPen m_linePen;
    bool m_textPenActive = false;
};

} // namespace printing
