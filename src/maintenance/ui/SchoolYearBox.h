// The four-digit school-year spin box of the year and environment dialogs.
#pragma once

class QSpinBox;
class QWidget;

// 1997..2100, showing `year`; with no year chosen yet it shows the school year that
// runs today (April to March).
QSpinBox *NewSchoolYearBox(int year, QWidget *parent);
