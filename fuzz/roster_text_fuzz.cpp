// A roster text file of any bytes: parsed or refused, and what is stored never reaches
// past the grade's last slot.
#include "FuzzSupport.h"

#include "data/Session.h"
#include "roster/RosterImport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto lines = roster::parseRosterText(fuzz::bytesOf(data, size));
    if (!lines)
        return 0;
    Session session;
    session.EditGrade = 1;
    session.ClassMax = 10;
    session.ClassCount = {0, 3, 1, 1};
    session.Students.resize(sheet::MaxSlots + 1, StudentRecord::empty());
    const roster::RosterImportPlan plan = roster::planRosterImport(session, *lines);
    if (plan.leftOut < 0 || plan.placements.size() > size_t(session.slotCount()))
        std::abort();
    if (plan.problems.isEmpty())
        roster::applyRosterImport(session, plan);
    for (int slot = session.slotCount() + 1; slot <= sheet::MaxSlots; ++slot)
        if (session.Students[static_cast<size_t>(slot)].inUse())
            std::abort();
    return 0;
}
