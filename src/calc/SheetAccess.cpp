/*
 * Limits the slot and class counts the statistics loops use to what the student array, the sheet
 * and the class table hold.
 */
#include "calc/SheetAccess.h"

#include <algorithm>

namespace sheetaccess {

bool gradeTooLarge(const Session &session)
{
    // Slot 0 is not a student, so the array holds size − 1 slots.
    const auto held = static_cast<int>(session.Students.size()) - 1;
    return session.slotCount() > std::min(held, sheet::MaxSlots);
}

int slotCount(const Session &session)
{
    return gradeTooLarge(session) ? 0 : session.slotCount();
}

int classCount(const Session &session)
{
    if (session.EditGrade < 1 || session.EditGrade > 3)
        return 0;
    return std::clamp(session.ClassCount[session.EditGrade], 0, GradeStatistics::MaxClassIndex);
}

} // namespace sheetaccess
