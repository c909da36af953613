// "確認印刷": which classes of the grade the confirmation listing prints, all ticked
// when it opens.
#pragma once

#include <QDialog>
#include <QList>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

class ConfirmationPrintDialog : public QDialog
{
    Q_OBJECT
public:
    ConfirmationPrintDialog(int classCount, QWidget *parent = nullptr);

    QGroupBox *classGroup;
    QList<QCheckBox *> classBoxes; // class 1 first
    QPushButton *setupButton;
    QPushButton *printButton;
    QPushButton *cancelButton;

    // The ticked classes, ascending.
    std::vector<int> chosenClasses() const;
};
