/*
 * A PrintTarget that draws through one QPainter onto the current printer's QPrinter. A print calls
 * beginDocument, draws on surface(), calls newPage between pages, and finally calls endDocument or
 * abortDocument. Each of those releases the PainterSurface before ending the painter.
 * OpenPrintTarget picks this target when a printer exists; otherwise it offers a PDF file with the
 * printer's paper and orientation.
 */
#include "printing/ui/PrinterTarget.h"
#include "platform/Prompter.h"
#include "printing/Fonts.h"
#include "printing/PainterSurface.h"
#include "printing/PdfTarget.h"
#include "printing/ui/PrinterSelection.h"

#include <QPainter>

namespace printing {

PrinterTarget::PrinterTarget(PrinterSelection &selection) : m_selection(selection) {}

PrinterTarget::~PrinterTarget()
{
    // The surface was built on the painter, so it is dropped before the painter is ended.
    m_surface.reset();
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

PageSetup PrinterTarget::pageSetup() const
{
    const QPrinter &printer = m_selection.printer();
    PageSetup setup;
    setup.paper = printer.pageLayout().pageSize().id();
    setup.orientation = printer.pageLayout().orientation();
    setup.copies = printer.copyCount();
    setup.duplex = m_selection.duplex();
    return setup;
}

void PrinterTarget::setPageSetup(const PageSetup &setup)
{
    // A page size with no driver code becomes -1, so the printer keeps its own paper.
    m_selection.setPaperCode(paperCodeOfPageSize(setup.paper));
    m_selection.setLandscape(setup.orientation == QPageLayout::Landscape);
    m_selection.setCopies(setup.copies);
    // Duplex is switched on only when both the setup asks for it and the printer can do it.
    m_selection.setDuplex(setup.duplex && m_selection.canDuplex());
}

bool PrinterTarget::beginDocument(const QString &title)
{
    // Clears any message left by an earlier job, so errorString describes this job only.
    m_error.clear();
    if (!m_selection.hasPrinter()) {
        m_error = QStringLiteral("プリンタがありません。");
        return false;
    }
    installFontSubstitutions();
    QPrinter &printer = m_selection.printer();
    printer.setDocName(title);
    // Drawing coordinates start at the printable area, not at the paper's edge.
    printer.setFullPage(false);
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&printer)) {
        m_error = QStringLiteral("プリンタ「%1」を開けません。").arg(printer.printerName());
        // Without a painter, newPage and endDocument return false.
        m_painter.reset();
        return false;
    }
    m_surface = std::make_unique<PainterSurface>(*m_painter);
    return true;
}

bool PrinterTarget::newPage()
{
    // False before beginDocument or after the document has ended.
    return m_painter && m_selection.printer().newPage();
}

bool PrinterTarget::endDocument()
{
    if (!m_painter)
        return false;
    m_surface.reset();
    const bool ended = m_painter->end();
    m_painter.reset();
    // A painter that ended normally can still leave the printer in its error state; both cases
    // fail the job.
    if (!ended || m_selection.printer().printerState() == QPrinter::Error) {
        m_error = QStringLiteral("印刷ジョブを送れませんでした。");
        return false;
    }
    return true;
}

void PrinterTarget::abortDocument()
{
    if (!m_painter)
        return;
    m_surface.reset();
    // Abort comes before end, so that ending the painter does not finish the job as a normal
    // print.
    m_selection.printer().abort();
    if (m_painter->isActive())
        m_painter->end();
    m_painter.reset();
}

DrawingSurface &PrinterTarget::surface()
{
    // Valid only between a successful beginDocument and the end or abort of that document.
    Q_ASSERT(m_surface);
    return *m_surface;
}

QString NoPrinterQuestion()
{
    return QStringLiteral("プリンタが見つかりません。\nPDFファイルに出力しますか？");
}

QString PdfSaveCaption()
{
    return QStringLiteral("PDFファイルに出力");
}

std::unique_ptr<PrintTarget> OpenPrintTarget(PrinterSelection &selection, Prompter &prompter,
                                             const QString &folder)
{
    if (selection.hasPrinter())
        return std::make_unique<PrinterTarget>(selection);
    // Any answer other than Yes prints nothing.
    if (prompter.ask(NoPrinterQuestion(), Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return nullptr;
    QString path = prompter.chooseSaveFile(PdfSaveCaption(), folder, QStringLiteral("PDF (*.pdf)"));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return nullptr;
    // Example: "一覧" becomes "一覧.pdf", while "A.PDF" is kept as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    auto pdf = std::make_unique<PdfTarget>(path);
    PageSetup setup;
    // The PDF takes the printer's paper and orientation. Copies and duplex keep PageSetup's own
    // defaults.
    setup.paper = selection.printer().pageLayout().pageSize().id();
    setup.orientation = selection.printer().pageLayout().orientation();
    pdf->setPageSetup(setup);
    return pdf;
}

} // namespace printing
