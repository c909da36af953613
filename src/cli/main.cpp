// karuten-cli: the program's data without windows, for scripts and checks.
#include "cli/Commands.h"

#include <QGuiApplication>
#include <QTextStream>

#include <functional>
#include <map>

namespace {

void printUsage()
{
    QTextStream(stderr)
        << "usage: karuten-cli COMMAND [options]\n"
           "  init  --data DIR --year Y --classes C1,C2,C3 --max M [--force]\n"
           "  dump  --data DIR --year Y --grade G [--password TEXT]\n"
           "  stats --data DIR --year Y --grade G --test T --password TEXT [--deviation]\n"
           "  print --data DIR --year Y --grade G --test T --password TEXT\n"
           "        --report grade-list|deviation-list [--classes 1,2,...] --pdf FILE\n";
}

} // namespace

int main(int argc, char **argv)
{
    // Reports are drawn with fonts, which needs a GUI application without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return 1;
    }
    const std::map<QString, std::function<int(const QStringList &)>> commands = {
        {QStringLiteral("init"), runInit},
        {QStringLiteral("dump"), runDump},
        {QStringLiteral("stats"), runStats},
        {QStringLiteral("print"), runPrint},
    };
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        printUsage();
        return 1;
    }
    return command->second(args);
}
