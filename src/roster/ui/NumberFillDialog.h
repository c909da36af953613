// "番号　埋め込み": the numbering pattern of a grade that is not numbered yet — two number
// ranges for boys and girls or one continuous range, and the classes to fill.
#pragma once

#include "roster/NumberFill.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

class NumberFillDialog : public QDialog
{
    Q_OBJECT
public:
    NumberFillDialog(int classMax, int classCount, QWidget *parent = nullptr);

    roster::NumberFillSettings settings() const { return m_settings; }

    QRadioButton *separateButton;   // 不連続(男女別)
    QRadioButton *continuousButton; // 連続
    QSpinBox *firstClassBox;        // kumi1
    QSpinBox *lastClassBox;         // kumi2
    QSpinBox *start1Box;            // S1
    QSpinBox *end1Box;              // S2
    QSpinBox *start2Box;            // S3
    QSpinBox *end2Box;              // S4, read-only
    QRadioButton *range1Boy, *range1Girl, *range1None;
    QRadioButton *range2Boy, *range2Girl, *range2None;
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void showSettings();
    void takeSexes();

    roster::NumberFillSettings m_settings;
    int m_classMax;
    bool m_showing = false;
    QLabel *m_secondTilde = nullptr;
};
