#include "app/ui/MainWindow.h"

#include <QLabel>

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("成績処理　『カルテン』"));
    auto *label = new QLabel(QStringLiteral("成績処理　『カルテン』"), this);
    label->setAlignment(Qt::AlignCenter);
    setCentralWidget(label);
    resize(288, 320);
}
