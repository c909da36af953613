/*
 * Draws the program's title picture with QPainter and builds the version dialog that shows it
 * above the product name, version and purpose, with an OK button that accepts. The picture is
 * drawn fresh at whatever size each caller asks for, so the main menu and this dialog share one
 * drawing at different sizes.
 */
#include "app/ui/AboutDialog.h"

#include "platform/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

// Text sizes scale with height. For the dialog's 96 pixels, the small caption is 16 pixels tall
// and the big title 38 (96 * 2 / 5 with integer division).
QPixmap TitlePicture(int width, int height)
{
    QPixmap picture(width, height);
    // Filled transparent first so the corners outside the rounded rectangle stay see-through.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, QColor(30, 70, 150));
    gradient.setColorAt(1, QColor(70, 130, 200));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(20, 40, 90), 1.5));
    // Inset by one pixel on each side so the 1.5-pixel border is not clipped at the picture's
    // edge.
    painter.drawRoundedRect(QRectF(1, 1, width - 2, height - 2), 8, 8);

    QFont small = painter.font();
    small.setPixelSize(height / 6);
    painter.setFont(small);
    painter.setPen(QColor(220, 235, 255));
    // The caption's band starts a tenth of the way down and the title's band a third down. For 96
    // pixels that is 9 and 32.
    painter.drawText(QRect(0, height / 10, width, height / 4), Qt::AlignHCenter,
                     QStringLiteral("成績処理ソフト"));
    // Copied from the small font so the family stays the same; only size and weight change.
    QFont big = small;
    big.setPixelSize(height * 2 / 5);
    big.setBold(true);
    painter.setFont(big);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, height / 3, width, height * 3 / 5), Qt::AlignHCenter,
                     QStringLiteral("カルテン"));
    return picture;
}

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    auto *picture = new QLabel(this);
    picture->setPixmap(TitlePicture(240, 96));
    picture->setAlignment(Qt::AlignCenter);
    auto *product = new QLabel(QStringLiteral("成績処理『カルテン』"), this);
    auto *version = new QLabel(QStringLiteral("Ver 1.3"), this);
    auto *purpose = new QLabel(QStringLiteral("学年の成績処理をするソフト"), this);
    for (QLabel *label : {product, version, purpose})
        label->setAlignment(Qt::AlignCenter);
    QFont bold = product->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    product->setFont(bold);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture);
    layout->addWidget(product);
    layout->addWidget(version);
    layout->addWidget(purpose);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Fixed at the layout's preferred size, taken after every widget is added, so the dialog
    // cannot be resized.
    setFixedSize(sizeHint());
}
