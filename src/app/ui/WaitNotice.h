// The wait notice shown over the main menu while the backup runs at closing.
#pragma once

#include <QWidget>

class QLabel;

class WaitNotice : public QWidget
{
    Q_OBJECT
public:
    explicit WaitNotice(QWidget *parent = nullptr);

    // Shows the notice centred on `form` and paints it at once: the backup that
    // follows keeps the event loop busy.
    void showCentredOn(const QWidget *form);

    QLabel *settingsLabel;
    QLabel *backupLabel;
    QLabel *pleaseWaitLabel;
};
