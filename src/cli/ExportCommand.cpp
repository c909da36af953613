// karuten-cli export --xlsx: the grade's scores and figures of one test as an Excel
// workbook, with the statistics run as the reports run them.
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "reports/GradeWorkbook.h"

int runExport(const QStringList &args)
{
    Options options(args, {});
    const QString path = options.required(QStringLiteral("xlsx"));
    if (!options.ok())
        return options.fail();
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenTestForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    if (!ExportGradeWorkbook(session, prompter, path))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(path))
                                 .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return 0;
}
