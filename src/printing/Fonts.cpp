#include "printing/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

#include <cmath>
#include <mutex>

namespace printing {

namespace {

void substitute(const QString &family, const QStringList &substitutes)
{
    if (QFontDatabase::hasFamily(family))
        return;
    QFont::insertSubstitutions(family, substitutes);
}

} // namespace

void installFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // IPAGothic and IPAMincho keep ASCII fixed-width as the MS fonts do, so
        // the digits of a score column line up as the layouts expect.
        const QStringList gothic = {QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                                    QStringLiteral("Noto Sans CJK JP")};
        const QStringList mincho = {QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho"),
                                    QStringLiteral("Noto Serif CJK JP")};
        const QStringList proportionalGothic = QStringList{QStringLiteral("IPAPGothic")} + gothic;
        const QStringList proportionalMincho = QStringList{QStringLiteral("IPAPMincho")} + mincho;
        substitute(QStringLiteral("ＭＳ ゴシック"), gothic);
        substitute(QStringLiteral("MS ゴシック"), gothic);
        substitute(QStringLiteral("ＭＳ 明朝"), mincho);
        substitute(QStringLiteral("ＭＳ Ｐゴシック"), proportionalGothic);
        substitute(QStringLiteral("ＭＳ Ｐ明朝"), proportionalMincho);
        // No brush-script font ships with the IPA set; a bold Mincho is the closest
        // in weight and shape for the cover title.
        substitute(QStringLiteral("ＤＦ極太楷書体"), mincho);
    });
}

int pointsToPixels(double points, int dpiY)
{
    return static_cast<int>(std::nearbyint(points * dpiY / 72.0));
}

QFont toQFont(const FontSpec &wanted, int dpiY)
{
    installFontSubstitutions();
    QFont font(wanted.name);
    const int pixels =
        wanted.pixelHeight > 0 ? wanted.pixelHeight : pointsToPixels(wanted.pointSize, dpiY);
    font.setPixelSize(std::max(1, pixels));
    font.setBold(wanted.bold);
    font.setUnderline(wanted.underline);
    // Printed text keeps the outline metrics of the font, not the screen's hinting.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

QRect measureWrapped(const QFontMetrics &metrics, const QRect &bounds, const QString &text)
{
    return {bounds.topLeft(), metrics.boundingRect(bounds, WrapFlags, text).size()};
}

} // namespace printing
