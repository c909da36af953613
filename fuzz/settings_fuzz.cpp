// The settings file on any bytes: read, written back, and read again the same.
#include "FuzzSupport.h"

#include "data/Session.h"
#include "data/Settings.h"
#include "platform/ScriptedPrompter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::writeFile(QStringLiteral("karuten.ini"), fuzz::bytesOf(data, size));
    Session session;
    session.ProgramDir = fuzz::folder();
    ScriptedPrompter prompter;
    ReadSettings(session, prompter);
    WriteSettings(session, prompter);
    Session again;
    again.ProgramDir = fuzz::folder();
    ReadSettings(again, prompter);
    if (again.EditYear != session.EditYear || again.PassWordCode != session.PassWordCode)
        std::abort();
    return 0;
}
