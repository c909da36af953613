// A text measured without shaping must come out exactly as wide as shaped: a roster
// centres every name by its width, and a width off by a pixel moves the name.
#include "printing/TextWidths.h"
#include "printing/Fonts.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace {

using printing::TextWidths;

TEST(TextWidths, EveryTextIsAsWideAsShaped)
{
    // Called before any QFont is built, so the font from toQFont and both measurers below all
    // start from the same installed substitutions.
    printing::installFontSubstitutions();
    // A QPdfWriter on an in-memory buffer gives a 600 dpi paint device without a printer or a
    // file, and both measurers use it, so the two widths are in the same device pixels.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(600);
    // The texts mix full-width and half-width characters, a combining mark, a character outside
    // the Basic Multilingual Plane, digits and the empty string, whose width must agree too.
    const QStringList texts = {QStringLiteral("山田　太郎"),
                               QStringLiteral("佐々木　ひなた"),
                               QStringLiteral("ジョーンズ　エマ"),
                               QStringLiteral("ＡＢＣ　１２３"),
                               QStringLiteral("髙橋　﨑"),
                               QStringLiteral("森"),
                               QStringLiteral("か\u3099き"), // a combining voiced mark: shaped
                               QStringLiteral("Smith John"),
                               QStringLiteral("山田 taro"),
                               QStringLiteral("67.5"),
                               QStringLiteral("2035"),
                               QStringLiteral("1234567890123"),
                               QStringLiteral("第1学年　3組"),
                               QStringLiteral("11"),
                               QStringLiteral("𠮷野　家"),
                               QStringLiteral("国語"),
                               QStringLiteral("")};
    for (const QString &family : {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("ＭＳ 明朝"),
                                  QStringLiteral("ＭＳ Ｐゴシック")}) {
        // Small and large heights, odd and even, so a rounding difference at any size would show
        // up as a one-pixel mismatch.
        for (const int pixels : {11, 23, 50, 97}) {
            printing::FontSpec wanted{family};
            wanted.pixelHeight = pixels;
            // toQFont is given the writer's resolution along with the pixel height, so the font
            // matches the device it is measured on.
            const QFont font = printing::toQFont(wanted, writer.resolution());
            TextWidths widths(font, &writer);
            const QFontMetrics shaped(font, &writer);
            // Round 0 measures each text for the first time; round 1 asks again, so a width
            // TextWidths keeps from round 0 must also equal the shaped one.
            for (int round = 0; round < 2; ++round) // measured, then known
                for (const QString &text : texts)
                    EXPECT_EQ(widths.width(text), shaped.horizontalAdvance(text))
                        << qPrintable(family) << ' ' << pixels << "px: " << qPrintable(text);
        }
    }
}

} // namespace
