// The ways every print leaves the program: 印刷 on the current printer, a preview
// (プレビュー) and one PDF file (PDFに保存), the last two drawn by the print's own code
// with each document on its own paper, and the print dialog that chooses a range.
#pragma once

#include "printing/CombinedTarget.h"

#include <QString>
#include <functional>
#include <optional>

class Prompter;
class QWidget;

namespace printing {

class PrinterSelection;

// Draws every document of a print onto `target`; false when it stopped (its message
// has been shown).
using PrintJob = std::function<bool(PrintTarget &target)>;

// One print as the preview and the PDF file see it.
struct PrintRequest
{
    QString title;    // the preview's caption and the PDF's title
    QString folder;   // where the file dialog opens
    QString fileName; // the PDF name the file dialog proposes
    PageSetup setup;  // the paper a document starts on unless it sets its own
    PrintJob job;     // one copy, no paper to lay in
    // The print's own 印刷, offered in the preview; nothing leaves the button out.
    std::function<void()> print;
};

// "2026年度_1年_1学期中間_個表.pdf": the school year, grade, test and report, so no
// print lands in another print's file. Empty parts are left out, blanks dropped, and
// characters a file name cannot hold replaced.
QString ProposedPdfName(int year, int grade, const QString &testName, const QString &report);

// Draws the pages and shows them, each at its own size, in a modal preview with the
// print's 印刷 and PDFに保存. Nothing is shown when the print stopped or drew nothing.
void ShowPrintPreview(QWidget *parent, Prompter &prompter, const PrintRequest &request);

// Asks once for a file (proposing the request's name; the file dialog asks before it
// replaces a file) and writes every document into it as one PDF, then names the file
// in a message. The path written, or empty when cancelled or not written (said so).
QString SaveAsPdf(Prompter &prompter, const PrintRequest &request);

// "PDFファイルに保存しました。" with the path.
QString PdfSavedMessage(const QString &path);

// 印刷 without an installed printer: asks the no-printer question once and, on yes,
// saves the PDF. True when a printer is installed and the caller prints on it.
bool PrinterReadyOrPdf(PrinterSelection &selection, Prompter &prompter,
                       const PrintRequest &request);

// The print dialog of the current printer offering pages 1..pageCount; the range the
// teacher chose (all pages when no range), or nothing when cancelled. It offers no
// print to a file: a PDF goes through PDFに保存, so no file name is asked twice.
std::optional<PageRange> ChoosePageRange(QWidget *parent, PrinterSelection &selection,
                                         int pageCount);

} // namespace printing
