/*
 * Maps between the driver paper and paper-source codes of the settings file and Qt's page sizes
 * and paper sources. It also keeps the program's single PrinterSelection, which wraps one
 * high-resolution QPrinter. The selection stores the paper code it was given and reapplies it
 * whenever another printer is selected. It records the page size that resulted, so paperCode() can
 * tell whether a print dialog has changed the paper since.
 */
#include "printing/ui/PrinterSelection.h"

#include <QPrinterInfo>

#include <array>
#include <utility>

namespace printing {

namespace {

// The paper sources of the Windows driver model next to Qt's names for them.
constexpr std::array<std::pair<int, QPrinter::PaperSource>, 13> SourceCodes = {{
    {1, QPrinter::OnlyOne},
    {2, QPrinter::Lower},
    {3, QPrinter::Middle},
    {4, QPrinter::Manual},
    {5, QPrinter::Envelope},
    {6, QPrinter::EnvelopeManual},
    {7, QPrinter::Auto},
    {8, QPrinter::Tractor},
    {9, QPrinter::SmallFormat},
    {10, QPrinter::LargeFormat},
    {11, QPrinter::LargeCapacity},
    {14, QPrinter::Cassette},
    {15, QPrinter::FormSource},
}};

} // namespace

// Zero and negative codes, including the -1 meaning "not set", map to nothing. So does any code
// that QPageSize reports as Custom, which leaves the printer's paper unchanged.
std::optional<QPageSize::PageSizeId> pageSizeOfPaperCode(int code)
{
    if (code <= 0)
        return std::nullopt;
    const QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        return std::nullopt;
    return id;
}

int paperCodeOfPageSize(QPageSize::PageSizeId id)
{
    const int code = QPageSize::windowsId(id);
    // A page size with no driver code becomes -1, the same value as "not set".
    return code > 0 ? code : -1;
}

std::optional<QPrinter::PaperSource> paperSourceOfCode(int code)
{
    // A linear search through the table; the first entry with that code wins.
    for (const auto &[driverCode, source] : SourceCodes) {
        if (driverCode == code)
            return source;
    }
    return std::nullopt;
}

int codeOfPaperSource(QPrinter::PaperSource source)
{
    for (const auto &[driverCode, qtSource] : SourceCodes) {
        if (qtSource == source)
            return driverCode;
    }
    // A Qt source missing from the table is reported as the automatic source.
    return PaperSourceAuto;
}

PrinterSelection::PrinterSelection()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // An empty name always falls through to the default printer.
    select(QString());
}

PrinterSelection::~PrinterSelection() = default;

QStringList PrinterSelection::installedPrinters()
{
    return QPrinterInfo::availablePrinterNames();
}

QString PrinterSelection::defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    const QStringList installed = installedPrinters();
    return installed.isEmpty() ? QString() : installed.first();
}

void PrinterSelection::select(const QString &name)
{
    const bool known = !name.isEmpty() && installedPrinters().contains(name);
    // Resets the output format to the native printer, in case a dialog switched it to PDF;
    // hasPrinter also requires the native format.
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    // When no printer is installed, the default name is empty as well.
    m_printer->setPrinterName(known ? name : defaultPrinterName());
    // Carries the remembered paper code over to the newly named printer and records the resulting
    // page size.
    applyPaper();
}

QString PrinterSelection::printerName() const
{
    return m_printer->printerName();
}

bool PrinterSelection::hasPrinter() const
{
    const QString name = printerName();
    // All three must hold: a name, native output, and the name still being installed.
    return !name.isEmpty() && m_printer->outputFormat() == QPrinter::NativeFormat &&
           installedPrinters().contains(name);
}

int PrinterSelection::paperCode() const
{
    const QPageSize current = m_printer->pageLayout().pageSize();
    // Example: after setPaperCode(13) the printer holds B5, so 13 is returned. If a dialog then
    // sets A4, the sizes differ and the A4 code 9 is returned. A code that mapped to no size left
    // the page unchanged, so that code is returned as it was stored.
    if (current.isEquivalentTo(m_appliedPageSize))
        return m_paperCode;
    return paperCodeOfPageSize(current.id());
}

void PrinterSelection::setPaperCode(int code)
{
    m_paperCode = code;
    applyPaper();
}

void PrinterSelection::applyPaper()
{
    if (const auto id = pageSizeOfPaperCode(m_paperCode))
        m_printer->setPageSize(QPageSize(*id));
    // Recorded even when the code mapped to nothing, so that paperCode keeps returning the stored
    // code until the page size actually changes.
    m_appliedPageSize = m_printer->pageLayout().pageSize();
}

int PrinterSelection::paperSourceCode() const
{
    return m_paperSourceCode;
}

void PrinterSelection::setPaperSourceCode(int code)
{
    // Stored before the lookup, so a code with no Qt source is still saved back unchanged, while
    // the printer keeps its current source.
    m_paperSourceCode = code;
    if (const auto source = paperSourceOfCode(code))
        m_printer->setPaperSource(*source);
}

bool PrinterSelection::isLandscape() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape;
}

void PrinterSelection::setLandscape(bool landscape)
{
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool PrinterSelection::canDuplex() const
{
    if (!hasPrinter())
        return false;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName());
    // Only long-edge duplex counts; a printer that offers short-edge duplex alone reports false.
    return info.supportedDuplexModes().contains(QPrinter::DuplexLongSide);
}

void PrinterSelection::setDuplex(bool on)
{
    m_printer->setDuplex(on ? QPrinter::DuplexLongSide : QPrinter::DuplexNone);
}

bool PrinterSelection::duplex() const
{
    return m_printer->duplex() != QPrinter::DuplexNone;
}

void PrinterSelection::setCopies(int copies)
{
    // Zero or negative counts become one copy.
    m_printer->setCopyCount(std::max(1, copies));
}

int PrinterSelection::copies() const
{
    return m_printer->copyCount();
}

PrinterSelection &CurrentPrinter()
{
    // Never destroyed: a printer torn down after the application object is gone can
    // reach into a print system that is already shut down.
    static PrinterSelection *current = new PrinterSelection;
    return *current;
}

} // namespace printing
