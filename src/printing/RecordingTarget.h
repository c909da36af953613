// A print target that draws nothing and keeps every call in device pixels, so a test
// can check where a report puts each text and line.
#pragma once

#include "printing/DrawingSurface.h"

#include <QList>
#include <optional>

namespace printing {

struct RecordedCall
{
    enum class Kind {
        BeginDocument,
        NewPage,
        EndDocument,
        Text,
        WrappedText,
        Line,
        Rect,
        RoundedRect,
        Ellipse,
        FillRect
    };

    Kind kind = Kind::Text;
    int page = 0; // 1 for the first page of the document
    QString text; // the text drawn, or the document title
    QPoint from;  // text position or line start
    QPoint to;    // line end
    QRect rect;
    FontSpec font;
    PenSpec pen;
    BrushSpec brush;
    PageSetup setup; // the paper of the page
};

class RecordingTarget : public PrintTarget, public DrawingSurface
{
public:
    explicit RecordingTarget(int dpiX = 600, int dpiY = 600);

    PageSetup pageSetup() const override { return m_setup; }
    void setPageSetup(const PageSetup &setup) override { m_setup = setup; }
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    QString errorString() const override { return {}; }
    DrawingSurface &surface() override { return *this; }

    int dpiX() const override { return m_dpiX; }
    int dpiY() const override { return m_dpiY; }
    QSize pageSize() const override;

    void setFont(const FontSpec &font) override { m_font = font; }
    void setPen(const PenSpec &pen) override { m_pen = pen; }
    void setBrush(const BrushSpec &brush) override { m_brush = brush; }

    void drawText(QPoint topLeft, const QString &text) override;
    QSize textExtent(const QString &text) const override;
    QRect measureWrappedText(const QRect &bounds, const QString &text) const override;
    void drawWrappedText(const QRect &bounds, const QString &text) override;

    void drawLine(QPoint from, QPoint to) override;
    void drawRect(const QRect &rect) override;
    void drawRoundedRect(const QRect &rect, int radiusX, int radiusY) override;
    void drawEllipse(const QRect &rect) override;
    void fillRect(const QRect &rect) override;

    // Everything recorded since construction, in order.
    const QList<RecordedCall> &calls() const { return m_calls; }
    QList<RecordedCall> callsOfKind(RecordedCall::Kind kind) const;
    // Texts and lines of one page.
    QList<RecordedCall> texts(int page) const;
    QList<RecordedCall> lines(int page) const;
    // The first text `text` drawn on `page`, if any.
    std::optional<RecordedCall> findText(int page, const QString &text) const;
    int pageCount() const { return m_page; }
    // The paper and orientation of `page` as it began.
    PageSetup pageSetupOf(int page) const;
    // The calls of every page that draw anything outside that page's paper.
    QList<RecordedCall> callsOutsideTheirPage() const;
    int documentCount() const;

private:
    RecordedCall call(RecordedCall::Kind kind) const;
    QList<RecordedCall> callsOnPage(RecordedCall::Kind kind, int page) const;

    int m_dpiX;
    int m_dpiY;
    PageSetup m_setup;
    FontSpec m_font;
    PenSpec m_pen;
    BrushSpec m_brush;
    int m_page = 0;
    QList<RecordedCall> m_calls;
};

} // namespace printing
