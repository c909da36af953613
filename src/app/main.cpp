// The desktop program.
#include "app/ui/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("karuten"));
    QApplication::setApplicationDisplayName(QStringLiteral("成績処理『カルテン』"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
