// A roster text file of any bytes: parsed or refused, and what is stored never reaches
// past the grade's last slot.
#include "FuzzSupport.h"

#include "data/Session.h"
#include "roster/RosterText.h"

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
    const roster::RosterImport stored = roster::storeRosterLines(session, *lines);
    if (stored.stored < 0 || stored.stored > session.slotCount() || stored.leftOut < 0)
        std::abort();
    for (int slot = session.slotCount() + 1; slot <= sheet::MaxSlots; ++slot)
        if (session.Students[static_cast<size_t>(slot)].inUse())
            std::abort();
    return 0;
}
