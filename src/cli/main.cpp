// karuten-cli: the program's data without windows, for scripts and checks.
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "usage: karuten-cli COMMAND ...\n";
    return 1;
}
