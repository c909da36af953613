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
    QSpinBox *firstClassBox;        // first class to fill
    QSpinBox *lastClassBox;         // last class to fill
    QSpinBox *start1Box;            // first range: first number
    QSpinBox *end1Box;              // first range: last number
    QSpinBox *start2Box;            // second range: first number
    QSpinBox *end2Box;              // second range: last number, read-only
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
