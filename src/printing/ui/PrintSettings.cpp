/*
 * Copies the remembered printer settings from the Session into a PrinterSelection and back.
 * ApplyPrintSettings selects the printer before setting paper, orientation and source.
 * TakePrintSettings writes the current choice back as the same strings and codes.
 */
#include "printing/ui/PrintSettings.h"
#include "data/Session.h"
#include "printing/ui/PrinterSelection.h"

using printing::PrinterSelection;

void ApplyPrintSettings(const Session &session, PrinterSelection &selection,
                        std::optional<bool> duplex)
{
    // Must come first, because select reapplies the selection's old paper code to the newly chosen
    // printer; setPaperCode then replaces that code.
    selection.select(session.PrinterName);
    selection.setPaperCode(session.PaperSize);
    // Only an empty value or "縦" gives portrait, so "横" or any other text gives landscape.
    selection.setLandscape(!session.PrintOrientation.isEmpty() &&
                           session.PrintOrientation != QStringLiteral("縦"));
    selection.setPaperSourceCode(session.PaperBin);
    // With no duplex value, or a printer that cannot print both sides, the duplex setting is left
    // unchanged.
    if (duplex && selection.canDuplex())
        selection.setDuplex(*duplex);
}

void TakePrintSettings(Session &session, const PrinterSelection &selection)
{
    session.PrinterName = selection.printerName();
    session.PaperSize = selection.paperCode();
    session.PrintOrientation =
        selection.isLandscape() ? QStringLiteral("横") : QStringLiteral("縦");
    session.PaperBin = selection.paperSourceCode();
}

void SetPaperB5A4(PrinterSelection &selection, const QString &name)
{
    // The comparison is exact and case-sensitive, so "b5" gives A4.
    selection.setPaperCode(name == QLatin1String("B5") ? printing::PaperCodeB5
                                                       : printing::PaperCodeA4);
    selection.setLandscape(false);
}
