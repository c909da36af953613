// print.dat on any bytes: the settings read stay in range, and for a file that is code
// page 932 text a write followed by a read gives the same settings (bytes that are no
// text cannot come back as they were).
#include "FuzzSupport.h"

#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/ScriptedPrompter.h"
#include "reports/ReportSettings.h"

#include <QDate>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Session session;
    session.DataPath = fuzz::folder();
    session.EditYear = 2007;
    session.EditGrade = 1;
    const QByteArray bytes = fuzz::bytesOf(data, size);
    fuzz::writeFile(QStringLiteral("2007年/1年/print.dat"), bytes);
    ScriptedPrompter prompter;
    const QDate today(2007, 6, 1);
    ReportSettings settings;
    if (!LoadReportSettings(session, prompter, today, settings))
        return 0;
    if (settings.copies < 1 || settings.copies > 99 || settings.parentNameIndex < 0 ||
        settings.parentNameIndex > 2)
        std::abort();
    if (!cp932::decode(bytes) || !SaveReportSettings(session, prompter, settings))
        return 0;
    ReportSettings again;
    if (!LoadReportSettings(session, prompter, today, again) || !(again == settings))
        std::abort();
    return 0;
}
