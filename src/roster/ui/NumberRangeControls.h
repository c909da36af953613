// The two number ranges that number fill and the class assignment both edit: first and
// last number of each range and the sex each range is for, laid out as two rows.
#pragma once

class QGridLayout;
class QLabel;
class QRadioButton;
class QSpinBox;
class QWidget;

struct NumberRangeControls
{
    QSpinBox *start1Box;
    QSpinBox *end1Box;
    QSpinBox *start2Box;
    QSpinBox *end2Box; // read-only: it follows from the others
    QRadioButton *range1Boy, *range1Girl, *range1None;
    QRadioButton *range2Boy, *range2Girl;
    QRadioButton *range2None; // only where the second range may be for nobody
    QLabel *secondTilde;
    QGridLayout *rows;
};

// Numbers run 1..maxNumber; the computed end of the second range shows up to end2Max.
NumberRangeControls BuildNumberRangeControls(QWidget *parent, int maxNumber, int end2Max,
                                             bool secondRangeMayBeNone);
