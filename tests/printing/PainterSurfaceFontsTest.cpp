// The painter surface keeps the fonts a page used and switches the pen only between
// texts and lines: a font taken up again must bring back its own size and colour, and
// the widths it keeps of texts measured before.
#include "printing/PainterSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace printing;

int pixelsOf(const QImage &image, const QRect &area, const QColor &colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

TEST(PainterSurface, FontsTakenUpAgainBringBackTheirSizeAndColour)
{
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PainterSurface surface(painter);
    FontSpec small{QStringLiteral("ＭＳ ゴシック"), 0, 20, true};
    small.color = Qt::blue;
    FontSpec large = small;
    large.pixelHeight = 40;
    large.color = Qt::red;
    const QString text = QStringLiteral("国語");

    surface.setFont(small);
    const QSize smallExtent = surface.textExtent(text);
    surface.drawText({0, 0}, text);
    surface.setFont(large); // straight after a text: the next text is red
    EXPECT_GT(surface.textExtent(text).height(), smallExtent.height());
    surface.drawText({100, 0}, text);
    surface.setFont(small);
    EXPECT_EQ(surface.textExtent(text), smallExtent);
    surface.drawText({200, 0}, text);
    surface.setPen(PenSpec{3, Qt::green});
    surface.drawLine({0, 90}, {299, 90});
    surface.drawText({0, 50}, text);
    surface.drawLine({0, 96}, {299, 96});
    painter.end();

    const QRect first(0, 0, 100, 45), second(100, 0, 100, 45), third(200, 0, 100, 45);
    EXPECT_GT(pixelsOf(image, first, Qt::blue), 20);
    EXPECT_EQ(pixelsOf(image, first, Qt::red), 0);
    EXPECT_GT(pixelsOf(image, second, Qt::red), 20);
    EXPECT_EQ(pixelsOf(image, second, Qt::blue), 0);
    EXPECT_GT(pixelsOf(image, third, Qt::blue), 20);
    EXPECT_EQ(image.pixelColor(150, 90), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(150, 96), QColor(Qt::green)) << "a line after a text";
    EXPECT_EQ(pixelsOf(image, QRect(0, 50, 100, 30), Qt::green), 0) << "a text after a line";
}

TEST(PainterSurface, WidthsKeptForRepeatedTextsAreEachFontsOwn)
{
    const QStringList texts = {QStringLiteral("山田　太郎"), QStringLiteral("101"),
                               QStringLiteral("欠"),         QStringLiteral("ｶﾙﾃﾝ & Co."),
                               QStringLiteral("髙橋①～"),    QStringLiteral("後ろに空白 "),
                               QStringLiteral("WWW.iii")};
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    PainterSurface surface(painter);
    // Each text measured in turn in fonts of other widths: a width kept for one font
    // must never answer for another.
    for (int round = 0; round < 2; ++round) {
        for (const QString &family :
             {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝")}) {
            for (int pixels : {12, 37, 83}) {
                for (bool bold : {false, true}) {
                    surface.setFont(FontSpec{family, 0, pixels, bold});
                    const QFontMetrics metrics(painter.font(), &image);
                    for (const QString &text : texts)
                        EXPECT_EQ(surface.textExtent(text).width(), metrics.horizontalAdvance(text))
                            << text.toStdString() << " " << pixels << " round " << round;
                }
            }
        }
    }
}

} // namespace
