/*
 * Implements print-target decorators that each wrap another PrintTarget. They hold that target by
 * reference without owning it, so the inner target must outlive the wrapper, and wrappers can be
 * stacked. The scratch-page targets keep two flags, m_innerOpen and m_scratchOpen, to send each
 * page either to the inner target or to an owned PictureTarget whose pages are discarded.
 */
#include "printing/CombinedTarget.h"
#include "printing/Fonts.h"
#include "printing/PainterSurface.h"
#include "printing/PictureTarget.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace printing {

OneDocumentTarget::OneDocumentTarget(PrintTarget &inner, const QString &title)
    : ForwardingTarget(inner), m_title(title)
{}

// The title argument is ignored. Example: three one-page documents give one inner document titled
// m_title, with pages 1, 2 and 3.
bool OneDocumentTarget::beginDocument(const QString &)
{
    if (m_open)
        return newPage();
    m_open = m_inner.beginDocument(m_title);
    if (m_open)
        m_pages = 1;
    return m_open;
}

bool OneDocumentTarget::newPage()
{
    if (!m_open || !m_inner.newPage())
        return false;
    ++m_pages;
    return true;
}

void OneDocumentTarget::abortDocument()
{
    if (!m_open)
        return;
    m_open = false;
    m_inner.abortDocument();
}

bool OneDocumentTarget::finish()
{
    if (!m_open)
        return true;
    m_open = false;
    return m_inner.endDocument();
}

PagedDeviceTarget::PagedDeviceTarget(QPagedPaintDevice &device) : m_device(device) {}

PagedDeviceTarget::~PagedDeviceTarget()
{
    // The surface is built over *m_painter, so it is destroyed first; a painter that is still
    // active is then ended so painting on the device stops.
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

bool PagedDeviceTarget::beginDocument(const QString &)
{
    installFontSubstitutions();
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_device)) {
        m_error = QStringLiteral("cannot paint the pages");
        m_painter.reset();
        return false;
    }
    m_surface = std::make_unique<PainterSurface>(*m_painter);
    return true;
}

bool PagedDeviceTarget::newPage()
{
    return m_painter && m_device.newPage();
}

bool PagedDeviceTarget::endDocument()
{
    if (!m_painter)
        return false;
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    return ended;
}

DrawingSurface &PagedDeviceTarget::surface()
{
    Q_ASSERT(m_surface);
    return *m_surface;
}

ScratchPagesTarget::ScratchPagesTarget(PrintTarget &inner)
    : ForwardingTarget(inner), m_scratch(std::make_unique<PictureTarget>())
{}

ScratchPagesTarget::~ScratchPagesTarget() = default;

void ScratchPagesTarget::setPageSetup(const PageSetup &setup)
{
    m_inner.setPageSetup(setup);
    // The scratch target gets the same setup, so out-of-range pages are drawn on the same paper as
    // real ones.
    m_scratch->setPageSetup(setup);
}

void ScratchPagesTarget::endScratch()
{
    if (m_scratchOpen)
        m_scratch->endDocument();
    m_scratchOpen = false;
}

void ScratchPagesTarget::abortDocument()
{
    endScratch();
    if (m_innerOpen)
        m_inner.abortDocument();
    m_innerOpen = false;
}

PageRangeTarget::PageRangeTarget(PrintTarget &inner, int first, int last, Numbering numbering)
    : ScratchPagesTarget(inner), m_first(first), m_last(last), m_numbering(numbering)
{}

// Example: range 3..4 and a five-page document. Pages 1 and 2 go to the scratch target, page 3
// begins the inner document, page 4 is a new inner page, and page 5 returns to scratch.
bool PageRangeTarget::startPage()
{
    if (inRange()) {
        if (m_innerOpen)
            return m_inner.newPage();
        m_innerOpen = m_inner.beginDocument(m_title);
        return m_innerOpen;
    }
    if (m_scratchOpen)
        return m_scratch->newPage();
    m_scratchOpen = m_scratch->beginDocument(m_title);
    return m_scratchOpen;
}

bool PageRangeTarget::beginDocument(const QString &title)
{
    m_title = title;
    // With AcrossDocuments the count carries on: a document that follows one ending on page 5
    // starts at page 6.
    m_page = m_numbering == Numbering::EachDocument ? 1 : m_page + 1;
    m_innerOpen = false;
    m_scratchOpen = false;
    return startPage();
}

bool PageRangeTarget::newPage()
{
    ++m_page;
    return startPage();
}

bool PageRangeTarget::endDocument()
{
    endScratch();
    // When no page fell in the range, nothing reached inner, and that is not a failure.
    if (!m_innerOpen)
        return true;
    m_innerOpen = false;
    return m_inner.endDocument();
}

DrawingSurface &PageRangeTarget::surface()
{
    return inRange() ? m_inner.surface() : m_scratch->surface();
}

PageCountingTarget::PageCountingTarget(PrintTarget &inner, std::function<void(int)> pageDone)
    : ForwardingTarget(inner), m_pageDone(std::move(pageDone))
{}

// Each newPage() counts the page before it and endDocument() counts the last, so a three-page
// document reports 1, 2, 3. The count is never reset, so it runs on across documents.
bool PageCountingTarget::newPage()
{
    ++m_pages;
    if (m_pageDone)
        m_pageDone(m_pages);
    return m_inner.newPage();
}

bool PageCountingTarget::endDocument()
{
    ++m_pages;
    if (m_pageDone)
        m_pageDone(m_pages);
    return m_inner.endDocument();
}

StoppableTarget::StoppableTarget(PrintTarget &inner, std::function<bool()> stopRequested)
    : ScratchPagesTarget(inner), m_stopRequested(std::move(stopRequested))
{}

StoppableTarget::~StoppableTarget()
{
    if (m_innerOpen)
        m_inner.abortDocument();
}

void StoppableTarget::stop()
{
    m_stopped = true;
    // The inner document stays open until it ends: a report may still hold the
    // surface of its last page.
    m_scratchOpen = m_scratch->beginDocument(m_title);
}

bool StoppableTarget::beginDocument(const QString &title)
{
    m_title = title;
    if (m_stopped) {
        m_scratchOpen = m_scratch->beginDocument(title);
        return m_scratchOpen;
    }
    m_innerOpen = m_inner.beginDocument(title);
    return m_innerOpen;
}

bool StoppableTarget::newPage()
{
    // The request is checked only until the run stops; returning false tells the report its new
    // page was refused.
    if (!m_stopped && m_stopRequested && m_stopRequested()) {
        stop();
        return false;
    }
    if (m_stopped) {
        if (m_scratchOpen)
            m_scratch->newPage();
        return false;
    }
    return m_inner.newPage();
}

bool StoppableTarget::endDocument()
{
    endScratch();
    // If inner never opened, a stopped run ends quietly with true, while an unstopped one reports
    // false.
    if (!m_innerOpen)
        return m_stopped;
    m_innerOpen = false;
    if (m_stopped) {
        m_inner.abortDocument();
        return true;
    }
    return m_inner.endDocument();
}

DrawingSurface &StoppableTarget::surface()
{
    return m_stopped && m_scratchOpen ? m_scratch->surface() : m_inner.surface();
}

} // namespace printing
