// The two prints the score entry form starts itself: the confirmation listing of the
// grid as it stands and the raw-score slips onto the pre-printed forms.
#include "data/Session.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ConfirmationPrint.h"
#include "scores/ui/ConfirmationPrintDialog.h"
#include "scores/ui/RawScorePrintDialog.h"
#include "scores/ui/ScoreEntryWindow.h"

#include <QToolBar>

void ScoreEntryWindow::printConfirmation()
{
    // The grid's texts as they stand, typing not yet stored included: nothing is
    // stored or written first.
    printing::PrinterSelection &printer = this->printer();
    SetPaperB5A4(printer, QStringLiteral("B5"));
    const int classes = std::clamp(m_session.ClassCount[m_session.EditGrade], 1, MaxClasses);
    ConfirmationPrintDialog dialog(classes, this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::unique_ptr<printing::PrintTarget> target =
        printing::OpenPrintTarget(printer, m_prompter, m_session.DataPath);
    if (target)
        PrintConfirmation(*target, m_prompter, m_session, m_entry.grid(), dialog.chosenClasses());
}

void ScoreEntryWindow::printRawScores()
{
    m_entry.storeAndWrite();
    printer();
    RawScorePrintDialog dialog(m_session, m_prompter, this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    dialog.exec();
}
