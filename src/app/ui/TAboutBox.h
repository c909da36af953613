// The version dialog opened from the main menu's title picture.
#pragma once

#include <QDialog>
#include <QPixmap>

class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

// The title picture of the main menu and the version dialog.
QPixmap TitlePicture(int width, int height);
