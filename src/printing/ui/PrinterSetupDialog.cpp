/*
 * Builds the プリンタの設定 dialog from a PrinterSelection and writes the choice back to it on OK. The
 * constructor fills the printer list, picks the current printer, and picks the paper entry that
 * matches the selection's code or the printer's present size. A paper with no entry in the list
 * gets one added. accept() applies printer, paper and orientation in that order, then closes the
 * dialog as accepted.
 */
#include "printing/ui/PrinterSetupDialog.h"

#include "printing/ui/PrinterSelection.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace printing {

// Built once, on the first call; the list order is the order shown in the paper box.
const QList<PaperChoice> &PaperChoices()
{
    // The papers a school prints on; the layouts are drawn for B5 and A4.
    static const QList<PaperChoice> choices = {
        {PaperCodeA4, u"A4 (210 × 297 mm)"}, {PaperCodeB5, u"B5 (182 × 257 mm)"},
        {8, u"A3 (297 × 420 mm)"},           {12, u"B4 (257 × 364 mm)"},
        {11, u"A5 (148 × 210 mm)"},
    };
    return choices;
}

PrinterSetupDialog::PrinterSetupDialog(PrinterSelection &selection, QWidget *parent)
    : QDialog(parent), m_selection(selection)
{
    setWindowTitle(QStringLiteral("プリンタの設定"));

    PrinterBox = new QComboBox(this);
    PrinterBox->addItems(PrinterSelection::installedPrinters());
    // For a combo box that cannot be edited, a name not in the list selects nothing new, so the
    // first installed printer stays selected.
    PrinterBox->setCurrentText(selection.printerName());

    PaperBox = new QComboBox(this);
    for (const PaperChoice &paper : PaperChoices())
        PaperBox->addItem(QString::fromUtf16(paper.caption), paper.code);
    // Paper not chosen yet: show what the printer has now.
    const int code = selection.paperCode() > 0
                         ? selection.paperCode()
                         : paperCodeOfPageSize(selection.printer().pageLayout().pageSize().id());
    // Each entry's data is its driver code, so the search goes by code, not by caption.
    const int known = PaperBox->findData(code);
    // Example: the printer has a page size with no driver code, so the code is -1. No entry
    // matches, and "現在の用紙" is added with -1. On OK, setPaperCode(-1) then leaves the printer's
    // paper unchanged.
    if (known >= 0) {
        PaperBox->setCurrentIndex(known);
    } else {
        // A paper this list does not name (another driver's form) stays selectable.
        PaperBox->addItem(QStringLiteral("現在の用紙"), code);
        PaperBox->setCurrentIndex(PaperBox->count() - 1);
    }

    PortraitButton = new QRadioButton(QStringLiteral("縦"), this);
    LandscapeButton = new QRadioButton(QStringLiteral("横"), this);
    (selection.isLandscape() ? LandscapeButton : PortraitButton)->setChecked(true);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(PortraitButton);
    orientation->addWidget(LandscapeButton);
    orientation->addStretch();

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("プリンタ名"), PrinterBox);
    form->addRow(QStringLiteral("用紙"), PaperBox);
    form->addRow(QStringLiteral("印刷の向き"), orientation);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // The program's other forms carry no button pictures.
    for (QAbstractButton *button : buttons->buttons())
        button->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterSetupDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PrinterSetupDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void PrinterSetupDialog::accept()
{
    // Must come before the paper, because select reapplies the selection's old paper code. An
    // empty name, which happens when no printer is installed, selects the default printer.
    m_selection.select(PrinterBox->currentText());
    // The code of whichever entry is selected, including an added 現在の用紙 entry.
    m_selection.setPaperCode(PaperBox->currentData().toInt());
    m_selection.setLandscape(LandscapeButton->isChecked());
    // Closes the dialog as accepted only after the selection has been updated.
    QDialog::accept();
}

} // namespace printing
