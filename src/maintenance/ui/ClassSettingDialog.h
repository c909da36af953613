// The class setting dialog: classes per grade and student slots per class of a year.
#pragma once

#include "data/SchoolYear.h"

#include <QDialog>

class QSpinBox;
class QPushButton;

class ClassSettingDialog : public QDialog
{
    Q_OBJECT
public:
    ClassSettingDialog(int year, const ClassSetting &preset, QWidget *parent = nullptr);

    ClassSetting setting() const;

    QSpinBox *grade1ClassesBox; // classes of grade 1
    QSpinBox *grade2ClassesBox;
    QSpinBox *grade3ClassesBox;
    QSpinBox *classMaxBox; // Max人数
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    ClassSetting m_preset;
};

// The chooser the year and environment dialogs hand to the core: shows ClassSettingDialog.
ClassSettingChooser ClassSettingDialogChooser(QWidget *parent);
