// The class setting dialog: classes per grade and student slots per class of a year.
#pragma once

#include "app/SchoolYear.h"

#include <QDialog>

class QSpinBox;
class QPushButton;

class TForm6 : public QDialog
{
    Q_OBJECT
public:
    TForm6(int year, const ClassSetting &preset, QWidget *parent = nullptr);

    ClassSetting setting() const;

    QSpinBox *SpinEdit1; // classes of grade 1
    QSpinBox *SpinEdit2;
    QSpinBox *SpinEdit3;
    QSpinBox *SpinEdit4; // Max人数
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    ClassSetting m_preset;
};

// The chooser the year and environment dialogs hand to the core: shows TForm6.
ClassSettingChooser ClassSettingDialog(QWidget *parent);
