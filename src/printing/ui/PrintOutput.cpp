/*
 * Connects a PrintRequest to its ways out. The preview runs the job into a PictureTarget and the
 * PDF runs it into a PdfTarget. Each target is wrapped in a OneDocumentTarget under the request's
 * title, and finish() closes it. The preview's PDFに保存 runs the job again into the file instead of
 * reusing the recorded pictures.
 */
#include "printing/ui/PrintOutput.h"
#include "platform/Prompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PdfTarget.h"
#include "printing/PictureTarget.h"
#include "printing/ui/PagePreviewDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"

#include <QDir>
#include <QPrintDialog>
#include <QRegularExpression>

namespace printing {

QString ProposedPdfName(int year, int grade, const QString &testName, const QString &report)
{
    QStringList parts;
    // A year or grade of zero or less is left out of the name.
    if (year > 0)
        parts << QString::number(year) + QStringLiteral("年度");
    if (grade > 0)
        parts << QString::number(grade) + QStringLiteral("年");
    for (const QString &text : {testName, report}) {
        QString part = text;
        // All whitespace, including the ideographic space U+3000, is removed: "1学期 中間" becomes
        // "1学期中間".
        part.remove(QRegularExpression(QStringLiteral("[\\s\\x{3000}]")));
        // Characters Windows forbids in file names become "_": "前期/後期" becomes "前期_後期".
        part.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QLatin1Char('_')) + QStringLiteral(".pdf");
}

void ShowPrintPreview(QWidget *parent, Prompter &prompter, const PrintRequest &request)
{
    PictureTarget pages;
    // The setup is set before the job runs, so the first page starts on the request's paper.
    pages.setPageSetup(request.setup);
    OneDocumentTarget joined(pages, request.title);
    const bool printed = request.job(joined);
    // finish() runs even when the job stopped, so the open page is closed before the early return.
    joined.finish();
    // A print that stopped (its message has been shown) leaves nothing to look at:
    // an empty preview would only look like a fault.
    if (!printed || pages.pages().empty())
        return;
    PagePreviewDialog dialog(
        pages, request.title, request.print, [&] { SaveAsPdf(prompter, request); }, parent);
    dialog.exec();
}

QString PdfSavedMessage(const QString &path)
{
    return QStringLiteral("PDFファイルに保存しました。\n") + QDir::toNativeSeparators(path);
}

QString SaveAsPdf(Prompter &prompter, const PrintRequest &request)
{
    const QString proposed = QDir(request.folder).filePath(request.fileName);
    QString path =
        prompter.chooseSaveFile(PdfSaveCaption(), proposed, QStringLiteral("PDF (*.pdf)"));
    if (path.isEmpty())
        return {};
    // The check ignores case: "個表.PDF" is kept as it is, while "個表" becomes "個表.pdf".
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    PdfTarget pdf(path);
    pdf.setPageSetup(request.setup);
    OneDocumentTarget joined(pdf, request.title);
    if (!request.job(joined))
        return {};
    // A job that drew no page returns before finish() and shows no message.
    if (joined.pageCount() == 0)
        return {};
    if (!joined.finish()) {
        prompter.message(QStringLiteral("PDFファイルを書けませんでした。\n") + pdf.errorString());
        return {};
    }
    prompter.message(PdfSavedMessage(path));
    return path;
}

bool PrinterReadyOrPdf(PrinterSelection &selection, Prompter &prompter, const PrintRequest &request)
{
    if (selection.hasPrinter())
        return true;
    if (prompter.ask(NoPrinterQuestion(), Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
        SaveAsPdf(prompter, request);
    // The result is false even after a PDF was saved, so the caller never goes on to print.
    return false;
}

std::optional<PageRange> ChoosePageRange(QWidget *parent, PrinterSelection &selection,
                                         int pageCount)
{
    QPrintDialog dialog(&selection.printer(), parent);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // With zero pages, the dialog still gets a valid range of 1..1.
    dialog.setMinMax(1, std::max(pageCount, 1));
    dialog.setFromTo(1, std::max(pageCount, 1));
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PageRange range{1, std::max(pageCount, 1)};
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
        // The chosen range is clamped into the document: with 10 pages and a request from 12 to 3,
        // first becomes 10 and last becomes clamp(3, 10, 10) = 10.
        range.first = std::clamp(dialog.fromPage(), 1, range.last);
        range.last = std::clamp(dialog.toPage(), range.first, range.last);
    }
    return range;
}

} // namespace printing
