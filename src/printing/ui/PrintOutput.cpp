#include "printing/ui/PrintOutput.h"
#include "platform/Prompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PdfTarget.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace printing {

void ShowPrintPreview(QWidget *parent, const QString &title, QPageSize::PageSizeId paper,
                      const PrintJob &job)
{
    QPrinter printer(QPrinter::HighResolution);
    // Like a PDF page, the preview page is drawn to its edges: the layouts measure
    // from the printable origin of the school printers, which the preview lacks.
    printer.setPageLayout(QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    printer.setFullPage(true);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printPreview"));
    dialog.setWindowTitle(QStringLiteral("印刷プレビュー　") + title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter *device) {
        PagedDeviceTarget painted(*device);
        OneDocumentTarget joined(painted, title);
        const bool printed = job(joined);
        joined.finish();
        // A run that stopped (its message has been shown) leaves nothing to look at:
        // an empty preview would only look like a fault.
        if (!printed || joined.pageCount() == 0)
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    });
    dialog.resize(800, 900);
    dialog.exec();
}

bool SaveAsPdf(Prompter &prompter, const QString &folder, const QString &title,
               QPageSize::PageSizeId paper, const PrintJob &job)
{
    QString path = prompter.chooseSaveFile(PdfSaveCaption(), folder, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    PdfTarget pdf(path);
    pdf.setPageSetup(PageSetup{paper, QPageLayout::Portrait});
    OneDocumentTarget joined(pdf, title);
    if (!job(joined))
        return false;
    if (!joined.finish()) {
        prompter.message(QStringLiteral("PDFファイルを書けませんでした。\n") + pdf.errorString());
        return false;
    }
    return true;
}

std::optional<PageRange> ChoosePageRange(QWidget *parent, PrinterSelection &selection,
                                         int pageCount)
{
    QPrintDialog dialog(&selection.printer(), parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(1, std::max(pageCount, 1));
    dialog.setFromTo(1, std::max(pageCount, 1));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PageRange range{1, std::max(pageCount, 1)};
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        range.first = std::clamp(dialog.fromPage(), 1, range.last);
        range.last = std::clamp(dialog.toPage(), range.first, range.last);
    }
    return range;
}

} // namespace printing
