// The printer set-up: the teacher's choice becomes the current printer's and survives
// the trip through the settings values.
#include "printing/ui/PrinterSetupDialog.h"
#include "data/Session.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"

#include <QComboBox>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

TEST(PrinterSetupDialog, ChoiceReachesThePrinterAndTheSettings)
{
    printing::PrinterSelection selection;
    // The test needs an installed printer; without one it is skipped with the reason rather than
    // failed.
    if (!selection.hasPrinter())
        GTEST_SKIP() << "no printer is installed on this machine (CUPS with cups-pdf gives one)";

    printing::PrinterSetupDialog dialog(selection);
    // The paper item is looked up by its data, the paper code, not by its visible text.
    dialog.PaperBox->setCurrentIndex(dialog.PaperBox->findData(printing::PaperCodeB5));
    dialog.LandscapeButton->setChecked(true);
    // Accepting is what should carry the choice into selection; the checks read it back only
    // through TakePrintSettings.
    dialog.accept();

    Session session;
    TakePrintSettings(session, selection);
    EXPECT_EQ(session.PaperSize, printing::PaperCodeB5);
    EXPECT_EQ(session.PrintOrientation, QStringLiteral("横"));
    EXPECT_EQ(session.PrinterName, dialog.PrinterBox->currentText());

    // A fresh selection loaded from that session must come back with the same paper, orientation
    // and printer, closing the round trip.
    printing::PrinterSelection again;
    ApplyPrintSettings(session, again);
    EXPECT_EQ(again.paperCode(), printing::PaperCodeB5);
    EXPECT_TRUE(again.isLandscape());
    EXPECT_EQ(again.printerName(), session.PrinterName);
}

TEST(PrinterSetupDialog, CancelLeavesThePrinterAsItWas)
{
    printing::PrinterSelection selection;
    if (!selection.hasPrinter())
        GTEST_SKIP() << "no printer is installed on this machine (CUPS with cups-pdf gives one)";
    // A4 is set first, so a B5 chosen and then rejected would show up as a change.
    selection.setPaperCode(printing::PaperCodeA4);
    printing::PrinterSetupDialog dialog(selection);
    dialog.PaperBox->setCurrentIndex(dialog.PaperBox->findData(printing::PaperCodeB5));
    dialog.reject();
    EXPECT_EQ(selection.paperCode(), printing::PaperCodeA4);
}

} // namespace
