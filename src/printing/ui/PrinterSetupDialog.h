// "プリンタの設定": the printer set-up of the program. The teacher picks the printer,
// the paper and the orientation; on OK the choice becomes the current printer's, and
// the caller keeps it in the settings (TakePrintSettings).
#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QRadioButton;

namespace printing {
class PrinterSelection;

class PrinterSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrinterSetupDialog(PrinterSelection &selection, QWidget *parent = nullptr);

    QComboBox *PrinterBox;
    QComboBox *PaperBox;
    QRadioButton *PortraitButton;
    QRadioButton *LandscapeButton;

    void accept() override;

private:
    PrinterSelection &m_selection;
};

// The paper sizes offered, as driver codes, with their captions.
struct PaperChoice
{
    int code;
    const char16_t *caption;
};
const QList<PaperChoice> &PaperChoices();

} // namespace printing
