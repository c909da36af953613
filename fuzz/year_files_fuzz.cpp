// class.dat and sheet.dat on any bytes: the values read stay in range, and a write
// followed by a read gives the same values.
#include "FuzzSupport.h"

#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    Session session;
    session.DataPath = fuzz::folder();
    session.EditYear = 2007;
    session.EditGrade = 1;
    fuzz::writeFile(QStringLiteral("2007年/class.dat"), bytes);
    fuzz::writeFile(QStringLiteral("2007年/1年/sheet.dat"), bytes);
    ScriptedPrompter prompter;
    if (!ReadClassData(session, 2007) || !ReadSheetData(session))
        return 0;
    if (session.ClassMax < 1 || session.ClassMax > sheet::MaxSlots || session.TestNo < 1 ||
        session.TestNo > sheet::Tests || session.LevelCount < 1 || session.LevelCount > 26)
        std::abort();
    if (!WriteSheetData(session, prompter))
        return 0;
    Session again = session;
    if (!ReadSheetData(again) || again.TestName != session.TestName ||
        again.TestLock != session.TestLock || again.UntestedMark != session.UntestedMark)
        std::abort();
    return 0;
}
