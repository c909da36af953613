#include "data/Session.h"

#include "data/SheetConfig.h"

#include <QtGlobal>

Session::Session()
    : Students(sheet::MaxSlots + 1, StudentRecord::empty()),
      StudentsLoaded(sheet::MaxSlots + 1, StudentRecord::empty())
{
    PassWordCode.fill(-1);
    UseGrade.fill(-1);
    resetSheetConfig(*this);
}

int Session::slotCount() const
{
    return slotCount(EditGrade);
}

int Session::slotCount(int grade) const
{
    if (grade < 1 || grade > 3)
        return 0;
    // Counts come from files; a nonsense product must not wrap into a small number.
    const qint64 product = qint64(ClassCount[static_cast<size_t>(grade)]) * ClassMax;
    if (product < 0)
        return 0;
    return product > sheet::MaxSlots * 1000 ? sheet::MaxSlots * 1000 : static_cast<int>(product);
}
