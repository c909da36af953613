#include "cli/Commands.h"

#include <QTextStream>

int runInit(const QStringList &args)
{
    (void)args;
    QTextStream(stderr) << "not available yet\n";
    return 1;
}
