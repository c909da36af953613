// "確認印刷": which classes of the grade the confirmation listing prints, all ticked
// when it opens.
#pragma once

#include <QDialog>
#include <QList>
#include <vector>

class GridModel;
class Prompter;
class QCheckBox;
class QGroupBox;
class QPushButton;
struct Session;

class ConfirmationPrintDialog : public QDialog
{
    Q_OBJECT
public:
    // How the listing leaves the program: each button closes the dialog with its way.
    enum class Way { Print, Preview, Pdf };

    // With a session, the printer chosen under ページ設定 is kept in its settings.
    ConfirmationPrintDialog(int classCount, QWidget *parent = nullptr, Session *session = nullptr);

    QGroupBox *classGroup;
    QList<QCheckBox *> classBoxes; // class 1 first
    QPushButton *setupButton;
    QPushButton *printButton;
    QPushButton *previewButton;
    QPushButton *pdfButton;
    QPushButton *cancelButton;

    // The ticked classes, ascending.
    std::vector<int> chosenClasses() const;
    Way way() const { return m_way; }

private:
    Way m_way = Way::Print;
};

// Prints the listing of `grid` for `classes` the chosen way: on the current printer (with
// no printer, the PDF file after asking), in the preview, or into a PDF file.
void RunConfirmationPrint(QWidget *parent, Session &session, Prompter &prompter,
                          const GridModel &grid, const std::vector<int> &classes,
                          ConfirmationPrintDialog::Way way);
