// The drawing surface on a QPainter: serves printers, PDF files and print preview alike.
#pragma once

#include "printing/DrawingSurface.h"

#include <QFont>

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
    QPainter &m_painter;
    int m_dpi = 0; // 0: the device's own
    QSize m_pageSize;
    FontSpec m_fontSpec;
    QFont m_font;
    int m_ascent = 0;
    bool m_outlineBold = false; // bold by an outline stroke: the font has no bold face
    QColor m_textColor = Qt::black;
};

} // namespace printing
