// Print targets for showing and keeping a whole print run: the documents of a run
// joined into one (a preview, one PDF file holding a teacher's set), the pages of a
// paint device that someone else opened (Qt's print preview hands us its printer), the
// pages of a print dialog's range, and a run that can be stopped between pages.
#pragma once

#include "printing/DrawingSurface.h"

#include <functional>
#include <memory>

class QPagedPaintDevice;
class QPainter;

namespace printing {

class PainterSurface;

// Pages first..last, 1-based and inclusive: the range of a print dialog.
struct PageRange
{
    int first = 1;
    int last = 1;

    bool operator==(const PageRange &) const = default;
};

// Passes every call to `inner`: the base of the targets below, each of which changes
// only what it is for.
class ForwardingTarget : public PrintTarget
{
public:
    explicit ForwardingTarget(PrintTarget &inner) : m_inner(inner) {}

    PageSetup pageSetup() const override { return m_inner.pageSetup(); }
    void setPageSetup(const PageSetup &setup) override { m_inner.setPageSetup(setup); }
    bool beginDocument(const QString &title) override { return m_inner.beginDocument(title); }
    bool newPage() override { return m_inner.newPage(); }
    bool endDocument() override { return m_inner.endDocument(); }
    void abortDocument() override { m_inner.abortDocument(); }
    QString errorString() const override { return m_inner.errorString(); }
    DrawingSurface &surface() override { return m_inner.surface(); }

protected:
    PrintTarget &m_inner;
};

// Every document begun here becomes pages of one document of `inner`: the first
// beginDocument() begins it, later ones start a new page, and finish() ends it. Each
// document keeps its own paper and orientation: `inner` takes the page setup of the
// next document for the page that document starts.
class OneDocumentTarget : public ForwardingTarget
{
public:
    OneDocumentTarget(PrintTarget &inner, const QString &title);

    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override { return m_open; }
    // Aborts the joined document: a stopped run keeps no part of it.
    void abortDocument() override;

    // Ends the joined document; true also when nothing was printed.
    bool finish();
    int pageCount() const { return m_pages; }

private:
    QString m_title;
    bool m_open = false;
    int m_pages = 0;
};

// Pages drawn onto a paint device opened and closed by its owner (the preview's
// printer); beginDocument() starts painting, endDocument() stops.
class PagedDeviceTarget : public PrintTarget
{
public:
    explicit PagedDeviceTarget(QPagedPaintDevice &device);
    ~PagedDeviceTarget() override;

    PageSetup pageSetup() const override { return m_setup; }
    void setPageSetup(const PageSetup &setup) override { m_setup = setup; }
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    QString errorString() const override { return m_error; }
    DrawingSurface &surface() override;

private:
    QPagedPaintDevice &m_device;
    PageSetup m_setup;
    QString m_error;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

// A decorator that passes some pages to `inner` and draws the others into a scratch
// page that is thrown away, so a report draws every page the same way wherever it goes.
class ScratchPagesTarget : public ForwardingTarget
{
public:
    explicit ScratchPagesTarget(PrintTarget &inner);
    ~ScratchPagesTarget() override;

    void setPageSetup(const PageSetup &setup) override;
    void abortDocument() override;

protected:
    // Ends the scratch document, if one is open.
    void endScratch();

    std::unique_ptr<PrintTarget> m_scratch;
    QString m_title;
    bool m_innerOpen = false;
    bool m_scratchOpen = false;
};

// Passes pages first..last (1-based) to `inner` and draws the others into a scratch
// page that is thrown away: the page range of the print dialog. A document with no
// page in the range never reaches `inner`. Pages are numbered from 1 in each document
// (one document's print), or on through the documents of a run as its preview shows
// them. A report takes the surface again after each new page: out of the range it is
// the scratch page's.
class PageRangeTarget : public ScratchPagesTarget
{
public:
    enum class Numbering { EachDocument, AcrossDocuments };

    PageRangeTarget(PrintTarget &inner, int first, int last,
                    Numbering numbering = Numbering::EachDocument);

    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    DrawingSurface &surface() override;

    // The number of the last page begun; the next page is numbered one more. A run
    // sets it back to number the pages of its next copy as the first copy's.
    int lastPageNumber() const { return m_page; }
    void setLastPageNumber(int page) { m_page = page; }

private:
    bool inRange() const { return m_page >= m_first && m_page <= m_last; }
    bool startPage();

    int m_first;
    int m_last;
    Numbering m_numbering;
    int m_page = 0;
};

// Counts the pages that pass through to `inner` and reports after each one, so a long
// run can show its progress and let the window breathe.
class PageCountingTarget : public ForwardingTarget
{
public:
    PageCountingTarget(PrintTarget &inner, std::function<void(int pagesDone)> pageDone);

    bool newPage() override;
    bool endDocument() override;

private:
    std::function<void(int)> m_pageDone;
    int m_pages = 0;
};

// Asks before each new page whether the run shall stop (中止). Once it shall, no
// further page reaches `inner`: what the report still draws goes into a scratch page
// that is thrown away, and the document is aborted on `inner` when it ends (a PDF is
// not written, a printer job cancelled where the spooler allows). endDocument() then
// succeeds, so the report ends quietly; the run asks stopped() and says so.
class StoppableTarget : public ScratchPagesTarget
{
public:
    StoppableTarget(PrintTarget &inner, std::function<bool()> stopRequested);
    ~StoppableTarget() override;

    bool beginDocument(const QString &title) override;
    // False once the run stops.
    bool newPage() override;
    bool endDocument() override;
    DrawingSurface &surface() override;

    bool stopped() const { return m_stopped; }

private:
    void stop();

    std::function<bool()> m_stopRequested;
    bool m_stopped = false;
};

} // namespace printing
