#include "cli/Commands.h"

#include <QTextStream>

int runDump(const QStringList &args)
{
    (void)args;
    QTextStream(stderr) << "not available yet\n";
    return 1;
}
