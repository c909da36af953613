// The one current printer of the program: which installed printer, its paper, paper
// source, orientation, duplex and copies. Paper and source are remembered as the
// printer-driver codes of the settings file, so a code this machine cannot map
// (another school's driver, a custom form) survives a save unchanged.
#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace printing {

// Driver codes the program itself names.
constexpr int PaperCodeA4 = 9;
constexpr int PaperCodeB5 = 13; // JIS B5
constexpr int OrientationPortrait = 1;
constexpr int OrientationLandscape = 2;
constexpr int PaperSourceAuto = 7;

// Driver paper code to page size and back; unknown codes give nothing / -1.
std::optional<QPageSize::PageSizeId> pageSizeOfPaperCode(int code);
int paperCodeOfPageSize(QPageSize::PageSizeId id);
// Driver paper-source code to Qt's paper source and back.
std::optional<QPrinter::PaperSource> paperSourceOfCode(int code);
int codeOfPaperSource(QPrinter::PaperSource source);

class PrinterSelection
{
public:
    // Starts with the system's default printer.
    PrinterSelection();
    ~PrinterSelection();

    static QStringList installedPrinters();
    // The system default, or the first installed printer when none is marked default;
    // empty when no printer is installed.
    static QString defaultPrinterName();

    // Selects the printer of exactly this name; an unknown or empty name selects
    // the default printer.
    void select(const QString &name);
    QString printerName() const;
    // False when no printer is installed: printing would silently make a PDF file.
    bool hasPrinter() const;

    // -1 = not set: the printer keeps its own paper.
    int paperCode() const;
    void setPaperCode(int code);
    int paperSourceCode() const;
    void setPaperSourceCode(int code);
    bool isLandscape() const;
    void setLandscape(bool landscape);

    bool canDuplex() const;
    // Long-edge duplex on, or single-sided.
    void setDuplex(bool on);
    bool duplex() const;
    void setCopies(int copies);
    int copies() const;

    // For the print and set-up dialogs and the print target.
    QPrinter &printer() { return *m_printer; }
    const QPrinter &printer() const { return *m_printer; }

private:
    void applyPaper();

    std::unique_ptr<QPrinter> m_printer;
    int m_paperCode = -1;
    int m_paperSourceCode = PaperSourceAuto;
    // The page size the printer had right after m_paperCode was applied: while it
    // still has it, m_paperCode is the truth; a change in a dialog wins otherwise.
    QPageSize m_appliedPageSize;
};

// The one current printer of the program, which every print and the printer set-up
// use. Made on first use and kept for the rest of the run.
PrinterSelection &CurrentPrinter();

} // namespace printing
