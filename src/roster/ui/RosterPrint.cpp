/*
 * Prints the roster table one class per page, after asking whether to print, preview or save a
 * PDF. RunRosterPrint builds a PrintRequest whose job prints every class and whose print callback
 * leads to printOnPrinter. printOnPrinter checks the printer, falls back to a PDF through
 * PrinterReadyOrPdf, and then prints only the page range the teacher picks.
 */
#include "roster/ui/RosterPrint.h"
#include "data/Session.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrintWayDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "roster/TablePrint.h"

namespace {

// 印刷: the printer dialog chooses the classes as pages; it offers no file, so a PDF is
// asked for once, through the no-printer question or PDFに保存.
void printOnPrinter(QWidget *parent, Session &session, Prompter &prompter, const GridModel &table,
                    const printing::PrintRequest &request)
{
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    if (!printing::PrinterReadyOrPdf(printer, prompter, request))
        return;
    // The class count is clamped to 1..MaxClasses, so a grade with a count of 0 still offers one
    // page.
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 1, MaxClasses);
    const std::optional<printing::PageRange> range =
        printing::ChoosePageRange(parent, printer, classes);
    if (!range)
        return;
    printing::PrinterTarget target(printer);
    PrintRoster(table, session, prompter, target, range->first, range->last);
}

} // namespace

void RunRosterPrint(QWidget *parent, Session &session, Prompter &prompter, const GridModel &table)
{
    const std::optional<printing::PrintWay> way = printing::ChoosePrintWay(
        parent, QStringLiteral("名簿　確認印刷"), QStringLiteral("生徒名簿を印刷します。"));
    if (!way)
        return;
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 1, MaxClasses);
    printing::PrintRequest request;
    request.title = QStringLiteral("名簿　確認印刷");
    request.folder = session.GradePath.isEmpty() ? session.DataPath : session.GradePath;
    request.fileName = printing::ProposedPdfName(session.EditYear, session.EditGrade, QString(),
                                                 QStringLiteral("名簿"));
    // Both lambdas capture locals by reference, so they stay valid only while RunRosterPrint is
    // running; each branch below uses them before it returns.
    request.job = [&](printing::PrintTarget &target) {
        return PrintRoster(table, session, prompter, target, 1, classes);
    };
    // Print goes through request.print, the same callable the request hands to the preview and PDF
    // calls.
    request.print = [&] { printOnPrinter(parent, session, prompter, table, request); };
    switch (*way) {
    case printing::PrintWay::Print:
        request.print();
        break;
    case printing::PrintWay::Preview:
        printing::ShowPrintPreview(parent, prompter, request);
        break;
    case printing::PrintWay::Pdf:
        printing::SaveAsPdf(prompter, request);
        break;
    }
}
