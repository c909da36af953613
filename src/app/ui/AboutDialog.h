// The version dialog opened from the main menu's title picture.
#pragma once

#include <QDialog>
#include <QPixmap>

class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

// The title picture of the main menu and the version dialog.
QPixmap TitlePicture(int width, int height);
