/*
 * Draws nothing and appends each call to one list in call order. Each entry is stamped with the
 * page number, font, pen, brush and page setup current at that moment. beginDocument sets the page
 * to 1 and each newPage increments it, so a call's page is the count of pages begun in its
 * document. The query methods walk that list by kind, by page, or against the paper of each call's
 * own page. Text is measured with QFontMetrics for the font at the vertical resolution.
 */
#include "printing/RecordingTarget.h"
#include "printing/Fonts.h"

#include <QFontMetrics>

namespace printing {

using Kind = RecordedCall::Kind;

RecordingTarget::RecordingTarget(int dpiX, int dpiY) : m_dpiX(dpiX), m_dpiY(dpiY) {}

// The state is copied into the call, so a later setFont or setPageSetup leaves calls already
// recorded as they were.
RecordedCall RecordingTarget::call(Kind kind) const
{
    RecordedCall c;
    c.kind = kind;
    c.page = m_page;
    c.font = m_font;
    c.pen = m_pen;
    c.brush = m_brush;
    c.setup = m_setup;
    return c;
}

bool RecordingTarget::beginDocument(const QString &title)
{
    // A second document starts again at page 1, so the page numbers of two documents in one
    // recording coincide in the per-page queries.
    m_page = 1;
    RecordedCall c = call(Kind::BeginDocument);
    c.text = title;
    m_calls.append(c);
    return true;
}

bool RecordingTarget::newPage()
{
    ++m_page;
    m_calls.append(call(Kind::NewPage));
    return true;
}

bool RecordingTarget::endDocument()
{
    m_calls.append(call(Kind::EndDocument));
    return true;
}

namespace {

QSize pixelsOf(const PageSetup &setup, int dpiX, int dpiY)
{
    const QSizeF mm = QPageSize(setup.paper).size(QPageSize::Millimeter);
    // A4 at 600 dpi: 210 mm → 4961 and 297 mm → 7016 pixels; landscape swaps them to 7016 × 4961.
    QSize size(qRound(mm.width() * dpiX / 25.4), qRound(mm.height() * dpiY / 25.4));
    if (setup.orientation == QPageLayout::Landscape)
        size.transpose();
    return size;
}

} // namespace

QSize RecordingTarget::pageSize() const
{
    return pixelsOf(m_setup, m_dpiX, m_dpiY);
}

PageSetup RecordingTarget::pageSetupOf(int page) const
{
    // Returns the setup stored with the BeginDocument or NewPage call that opened the page, taking
    // the first match. For a page never begun, it returns the setup current now.
    for (const RecordedCall &c : m_calls) {
        if (c.page == page && (c.kind == Kind::BeginDocument || c.kind == Kind::NewPage))
            return c.setup;
    }
    return m_setup;
}

QList<RecordedCall> RecordingTarget::callsOutsideTheirPage() const
{
    QList<RecordedCall> outside;
    for (const RecordedCall &c : m_calls) {
        // Each call is judged against the paper of the page it was drawn on, not the current
        // setup, so a set that mixes B5 and A4 is checked page by page.
        const QRect page(QPoint(0, 0), pixelsOf(pageSetupOf(c.page), m_dpiX, m_dpiY));
        QRect drawn;
        switch (c.kind) {
        case Kind::Text: {
            const QFontMetrics metrics(toQFont(c.font, m_dpiY));
            // Plain text counts as one line from its top-left: its advance wide and the font's
            // height tall.
            drawn = QRect(c.from, QSize(metrics.horizontalAdvance(c.text), metrics.height()));
            break;
        }
        case Kind::Line:
            // A QRect built from two points includes both of them. On a 4961-pixel-wide page,
            // right() is 4960, so a line ending at x = 4961 is reported as outside.
            drawn = QRect(c.from, c.to).normalized();
            break;
        case Kind::WrappedText:
            drawn = measureWrapped(QFontMetrics(toQFont(c.font, m_dpiY)), c.rect, c.text);
            break;
        case Kind::Rect:
        case Kind::RoundedRect:
        case Kind::Ellipse:
        case Kind::FillRect:
            drawn = c.rect;
            break;
        // Document and page marks have no extent and are never reported.
        default:
            continue;
        }
        // Normalizing lets a rectangle given with a negative width or height be tested by the area
        // it covers.
        if (!page.contains(drawn.normalized()))
            outside.append(c);
    }
    return outside;
}

void RecordingTarget::drawText(QPoint topLeft, const QString &text)
{
    RecordedCall c = call(Kind::Text);
    c.from = topLeft;
    c.text = text;
    m_calls.append(c);
}

QSize RecordingTarget::textExtent(const QString &text) const
{
    // This uses the same font conversion as callsOutsideTheirPage, so a width a report measures
    // here matches the width the bounds check uses.
    const QFontMetrics metrics(toQFont(m_font, m_dpiY));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QRect RecordingTarget::measureWrappedText(const QRect &bounds, const QString &text) const
{
    return measureWrapped(QFontMetrics(toQFont(m_font, m_dpiY)), bounds, text);
}

void RecordingTarget::drawWrappedText(const QRect &bounds, const QString &text)
{
    RecordedCall c = call(Kind::WrappedText);
    c.rect = bounds;
    c.from = bounds.topLeft();
    c.text = text;
    m_calls.append(c);
}

void RecordingTarget::drawLine(QPoint from, QPoint to)
{
    RecordedCall c = call(Kind::Line);
    c.from = from;
    c.to = to;
    m_calls.append(c);
}

void RecordingTarget::drawRect(const QRect &rect)
{
    RecordedCall c = call(Kind::Rect);
    c.rect = rect;
    m_calls.append(c);
}

void RecordingTarget::drawRoundedRect(const QRect &rect, int radiusX, int radiusY)
{
    RecordedCall c = call(Kind::RoundedRect);
    c.rect = rect;
    // The radii are stored in `to`, since a rounded rectangle has no line end.
    c.to = QPoint(radiusX, radiusY);
    m_calls.append(c);
}

void RecordingTarget::drawEllipse(const QRect &rect)
{
    RecordedCall c = call(Kind::Ellipse);
    c.rect = rect;
    m_calls.append(c);
}

void RecordingTarget::fillRect(const QRect &rect)
{
    RecordedCall c = call(Kind::FillRect);
    c.rect = rect;
    m_calls.append(c);
}

QList<RecordedCall> RecordingTarget::callsOfKind(Kind kind) const
{
    QList<RecordedCall> out;
    for (const RecordedCall &c : m_calls) {
        if (c.kind == kind)
            out.append(c);
    }
    return out;
}

QList<RecordedCall> RecordingTarget::callsOnPage(Kind kind, int page) const
{
    QList<RecordedCall> out;
    for (const RecordedCall &c : m_calls) {
        if (c.kind == kind && c.page == page)
            out.append(c);
    }
    return out;
}

QList<RecordedCall> RecordingTarget::texts(int page) const
{
    return callsOnPage(Kind::Text, page);
}

QList<RecordedCall> RecordingTarget::lines(int page) const
{
    return callsOnPage(Kind::Line, page);
}

std::optional<RecordedCall> RecordingTarget::findText(int page, const QString &text) const
{
    for (const RecordedCall &c : m_calls) {
        // The first match in call order wins, so a text repeated on one page yields its earliest
        // drawing.
        if (c.kind == Kind::Text && c.page == page && c.text == text)
            return c;
    }
    return std::nullopt;
}

int RecordingTarget::documentCount() const
{
    // Each beginDocument appends exactly one BeginDocument call, so this is the number of
    // documents begun.
    return static_cast<int>(callsOfKind(Kind::BeginDocument).size());
}

} // namespace printing
