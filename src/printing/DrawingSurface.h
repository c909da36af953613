// The drawing surface every printed report draws on, and the print target that holds
// the pages. Positions and sizes are device pixels of the target, with the origin at
// the top-left corner of the printable area; the layouts convert millimetres with the
// target's resolution. The same report code serves printers, PDF files and tests.
#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace printing {

// A font as the layouts name it. The size is either in points or, when
// `pixelHeight` is above zero, the character height in device pixels.
struct FontSpec
{
    QString name;
    double pointSize = 10;
    int pixelHeight = 0;
    bool bold = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const FontSpec &) const = default;
};

enum class PenStyle { Solid, Dotted, Dashed };

struct PenSpec
{
    int width = 1; // device pixels
    QColor color = Qt::black;
    PenStyle style = PenStyle::Solid;

    bool operator==(const PenSpec &) const = default;
};

enum class BrushStyle { Solid, Clear, BackwardDiagonal, DiagonalCross };

struct BrushSpec
{
    BrushStyle style = BrushStyle::Clear;
    QColor color = Qt::white;

    bool operator==(const BrushSpec &) const = default;
};

class DrawingSurface
{
public:
    virtual ~DrawingSurface() = default;

    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;
    // Size of the printable area of the current page.
    virtual QSize pageSize() const = 0;

    virtual void setFont(const FontSpec &font) = 0;
    virtual void setPen(const PenSpec &pen) = 0;
    virtual void setBrush(const BrushSpec &brush) = 0;

    // Text with its top-left corner at `topLeft`, in the current font.
    virtual void drawText(QPoint topLeft, const QString &text) = 0;
    virtual QSize textExtent(const QString &text) const = 0;
    // The rectangle that `text` needs when wrapped at words inside the width of
    // `bounds`; its top-left is that of `bounds`, its height may exceed it.
    virtual QRect measureWrappedText(const QRect &bounds, const QString &text) const = 0;
    virtual void drawWrappedText(const QRect &bounds, const QString &text) = 0;

    virtual void drawLine(QPoint from, QPoint to) = 0;
    // Outlined with the pen and filled with the brush.
    virtual void drawRect(const QRect &rect) = 0;
    virtual void drawRoundedRect(const QRect &rect, int radiusX, int radiusY) = 0;
    virtual void drawEllipse(const QRect &rect) = 0;
    // Filled with the brush, no outline.
    virtual void fillRect(const QRect &rect) = 0;
};

// The paper and copies of a document, set before it begins.
struct PageSetup
{
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    bool duplex = false;

    bool operator==(const PageSetup &) const = default;
};

// Where the pages of one document go: a printer, a PDF file or a test's recording.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    virtual PageSetup pageSetup() const = 0;
    // Takes effect at the next beginDocument().
    virtual void setPageSetup(const PageSetup &setup) = 0;

    // The title is what a print queue shows for the job. False when the device
    // cannot be opened; errorString() then says why.
    virtual bool beginDocument(const QString &title) = 0;
    virtual bool newPage() = 0;
    virtual bool endDocument() = 0;
    // Ends the document begun without keeping it where the device allows: a PDF file
    // is not written, a printer cancels its job where the spooler lets it. A preview or
    // a recording just ends it.
    virtual void abortDocument() { endDocument(); }
    virtual QString errorString() const = 0;

    // Valid between beginDocument() and endDocument().
    virtual DrawingSurface &surface() = 0;
};

// JIS B5 (182 × 257 mm) for "B5", A4 for anything else: the program's two papers.
inline QPageSize::PageSizeId paperFromName(const QString &name)
{
    return name == QLatin1String("B5") ? QPageSize::JisB5 : QPageSize::A4;
}

} // namespace printing
