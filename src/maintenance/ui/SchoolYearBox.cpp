/*
 * Creates the school-year spin box and picks its starting year.
 */
#include "maintenance/ui/SchoolYearBox.h"

#include <QDate>
#include <QSpinBox>

QSpinBox *NewSchoolYearBox(int year, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("yearBox"));
    box->setRange(1997, 2100);
    box->setGroupSeparatorShown(false);
    // A year of -1 means none is chosen yet; from January to March the running school year began
    // in the previous calendar year.
    if (year == -1) {
        const QDate today = QDate::currentDate();
        year = today.month() >= 4 ? today.year() : today.year() - 1;
    }
    box->setValue(year);
    return box;
}
