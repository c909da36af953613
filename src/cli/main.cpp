// karuten-cli: the program's data without windows, for scripts and checks.
#include "cli/Commands.h"

#include <QGuiApplication>
#include <QTextStream>
#include <QtGlobal>

#include <functional>
#include <map>

#ifdef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's own notices (no XDG_RUNTIME_DIR, a missing font) would break the promise of a
// one-line reason on standard error that scripts rely on. Errors that stop the program
// still come through; KARUTEN_CLI_DEBUG=1 shows everything for a diagnosis.
void dropQtNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        QTextStream(stderr) << message << '\n';
}

void printUsage()
{
    QTextStream(stderr)
        << "usage: karuten-cli COMMAND [options]\n"
           "  init  --data DIR --year Y --classes C1,C2,C3 --max M [--force]\n"
           "  dump  --data DIR --year Y --grade G [--password TEXT]\n"
           "  stats --data DIR --year Y --grade G --test T --password TEXT [--deviation]\n"
           "  print --data DIR --year Y --grade G --test T --password TEXT\n"
           "        [--report grade-list|deviation-list|level-list|rank-table|distribution|cover]\n"
           "        [--classes 1,2,...] [--basis 3|5|9] --pdf FILE\n"
           "        (without --report: the reports chosen in print.dat, in one file)\n"
           "        --report student-sheets|confirmation [--classes 1,2,...]\n"
           "        --report raw-score-slips [--first CODE --last CODE] [--order forward|reverse]\n"
           "        --report progress [--classes 1,2,...] [--student CODE] (no --test)\n"
           "  sample --data DIR [--year Y] [--students N] [--seed S]\n"
           "  print --data DIR --year Y --grade G --password TEXT --report roster --pdf FILE\n"
           "  roster --data DIR --year Y --grade G --password TEXT\n"
           "         (--export FILE | --import FILE)\n"
           "  export --data DIR --year Y --grade G --test T --password TEXT --xlsx FILE\n";
}

// The program's own arguments. Windows keeps the command line in UTF-16; its 8-bit argv
// is in the ANSI code page and loses a folder name that page cannot hold.
QStringList programArguments(int argc, char **argv)
{
    QStringList args;
#ifdef Q_OS_WIN
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    int count = 0;
    if (LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            args << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
#endif
    return args;
}

// Reports are drawn with fonts, which needs a GUI application without a display. On
// Windows the offscreen platform knows no fonts but those of a folder given to it; the
// minimal one asks Windows for the installed fonts, as the desktop program does.
void chooseHeadlessPlatform()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return;
#ifdef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("KARUTEN_CLI_DEBUG"))
        qtHandler = qInstallMessageHandler(dropQtNotices);
    chooseHeadlessPlatform();
#ifdef Q_OS_WIN
    // Results and messages are the same bytes as on Linux, without carriage returns
    // added to them.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // The arguments are the program's own: Qt sees none of them, so no switch of its
    // ("-reverse" turns every layout right to left) changes the program or takes an
    // argument away.
    QStringList args = programArguments(argc, argv);
    static int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    if (args.isEmpty()) {
        printUsage();
        return 1;
    }
    const std::map<QString, std::function<int(const QStringList &)>> commands = {
        {QStringLiteral("init"), runInit},     {QStringLiteral("dump"), runDump},
        {QStringLiteral("stats"), runStats},   {QStringLiteral("print"), runPrint},
        {QStringLiteral("sample"), runSample}, {QStringLiteral("roster"), runRoster},
        {QStringLiteral("export"), runExport},
    };
    const QString name = args.takeFirst();
    const auto command = commands.find(name);
    if (command == commands.end()) {
        printUsage();
        return 1;
    }
    return command->second(args);
}
