/*
 * Builds a small frameless, always-on-top tool window of three labels on yellow and shows it
 * centred on a form. showCentredOn repaints each label and then the window before returning, so
 * the notice is drawn even while the caller keeps the event loop busy.
 */
#include "app/ui/WaitNotice.h"

#include "platform/ui/FormStyle.h"

#include <QLabel>
#include <QVBoxLayout>

WaitNotice::WaitNotice(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("WaitNotice"));
    setFixedSize(297, 80);
    setAutoFillBackground(true);
    QPalette yellow = palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    yellow.setColor(QPalette::WindowText, Qt::black);
    setPalette(yellow);
    // 200 of 255, so the menu shows faintly through the notice.
    setWindowOpacity(200 / 255.0);

    settingsLabel = new QLabel(QStringLiteral("設定値を書き込んでいます。"), this);
    backupLabel = new QLabel(QStringLiteral("素点のバックアップをとっています。"), this);
    pleaseWaitLabel = new QLabel(QStringLiteral("しばらく、お待ちください。"), this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 6, 16, 6);
    layout->setSpacing(2);
    for (QLabel *label : {settingsLabel, backupLabel, pleaseWaitLabel})
        layout->addWidget(label);
}

void WaitNotice::showCentredOn(const QWidget *form)
{
    const QRect frame = form->frameGeometry();
    move(frame.left() + (frame.width() - width()) / 2,
         frame.top() + (frame.height() - height()) / 2);
    // The notice is wider than the main menu, which stands at the screen's edge on a
    // first run.
    formstyle::keepOnScreen(this);
    show();
    // repaint paints at once, unlike update, which would wait for the busy event loop.
    for (QLabel *label : {settingsLabel, backupLabel, pleaseWaitLabel})
        label->repaint();
    repaint();
}
