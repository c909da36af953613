// "性別": the small tool window beside the roster editor whose four buttons set the
// 性 cells of the selected rows with one click each.
#pragma once

#include "roster/SexMarks.h"

#include <QWidget>

class QPushButton;

class SexPalette : public QWidget
{
    Q_OBJECT
public:
    explicit SexPalette(QWidget *parent = nullptr);

    QPushButton *boyButton;      // 男　子
    QPushButton *girlButton;     // 女　子
    QPushButton *transferButton; // 転　出
    QPushButton *clearButton;    // 消　去

signals:
    void actionChosen(roster::PaletteAction action);
};
