// Print documents sent to the current printer through the system's spooler.
#pragma once

#include "printing/DrawingSurface.h"

#include <memory>

class QPainter;
class Prompter;
struct Session;

namespace printing {

class PainterSurface;
class PrinterSelection;

class PrinterTarget : public PrintTarget
{
public:
    explicit PrinterTarget(PrinterSelection &selection);
    ~PrinterTarget() override;

    PageSetup pageSetup() const override;
    void setPageSetup(const PageSetup &setup) override;

    // Refuses to start when no printer is installed: QPrinter would otherwise
    // quietly write a PDF file somewhere and the teacher would wait for paper.
    bool beginDocument(const QString &title) override;
    bool newPage() override;
    bool endDocument() override;
    // QPrinter::abort(): the Windows spooler drops the job; where Qt cannot cancel it
    // (CUPS), the pages drawn so far are printed and no later page is begun.
    void abortDocument() override;
    QString errorString() const override { return m_error; }
    DrawingSurface &surface() override;

private:
    PrinterSelection &m_selection;
    QString m_error;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PainterSurface> m_surface;
};

// Where the next print goes: the current printer, or, when no printer is installed,
// a PDF file the teacher chooses after being told so. Nothing (a null pointer) when
// the teacher declines; the caller then prints nothing.
std::unique_ptr<PrintTarget> OpenPrintTarget(PrinterSelection &selection, Prompter &prompter,
                                             const QString &folder);

// The question and captions of that choice, for forms and tests.
QString NoPrinterQuestion();
QString PdfSaveCaption();

} // namespace printing
