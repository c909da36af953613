// The two prints the score entry form starts itself: the confirmation listing of the
// grid as it stands and the raw-score slips onto the pre-printed forms.
#include "data/Session.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "scores/ui/ConfirmationPrintDialog.h"
#include "scores/ui/RawScorePrintDialog.h"
#include "scores/ui/ScoreEntryWindow.h"

#include <QToolBar>

void ScoreEntryWindow::printConfirmation()
{
    // The grid's texts as they stand, typing included; the sheet takes the typing
    // too, so that every other command sees the same scores. Nothing is written.
    m_entry.storeGrid();
    printing::PrinterSelection &printer = this->printer();
    SetPaperB5A4(printer, QStringLiteral("B5"));
    const int classes = std::clamp(m_session.ClassCount[m_session.EditGrade], 1, MaxClasses);
    ConfirmationPrintDialog dialog(classes, this, &m_session);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    if (dialog.exec() == QDialog::Accepted)
        RunConfirmationPrint(this, m_session, m_prompter, m_entry.grid(), dialog.chosenClasses(),
                             dialog.way());
}

void ScoreEntryWindow::printRawScores()
{
    m_entry.storeAndWrite();
    updateStatus();
    printer();
    RawScorePrintDialog dialog(m_session, m_prompter, this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    dialog.exec();
}
