/*
 * Converts between stored scores and the text of grid cells, and supplies the column headings and
 * sex marks for the fixed columns.
 */
#include "scores/ScoreCells.h"

#include "data/StudentRecord.h"

#include <limits>

namespace scorecells {

const QStringList &columnTitles()
{
    static const QStringList titles{
        QStringLiteral("番号"), QStringLiteral("性"),   QStringLiteral("氏　名"),
        QStringLiteral("国語"), QStringLiteral("社会"), QStringLiteral("数学"),
        QStringLiteral("理科"), QStringLiteral("英語"), QStringLiteral("音楽"),
        QStringLiteral("美術"), QStringLiteral("保体"), QStringLiteral("技家")};
    return titles;
}

QString sexMark(int sex)
{
    // Any code other than 0, 1, 10 and 11 shows a full-width blank, the same as a slot without a
    // student.
    switch (sex) {
    case 0:
        return QStringLiteral("男");
    case 1:
        return QStringLiteral("女");
    case 10:
        return QStringLiteral("転男");
    case 11:
        return QStringLiteral("転女");
    default:
        return QStringLiteral("　");
    }
}

std::optional<long long> integerOf(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    if (trimmed[0] == QLatin1Char('+') || trimmed[0] == QLatin1Char('-'))
        ++i;
    if (i == trimmed.size())
        return std::nullopt;
    // Only ASCII digits may follow the optional sign: " -12 " gives -12, while "+", "1.5" or
    // full-width digits give nothing.
    for (qsizetype k = i; k < trimmed.size(); ++k) {
        const char16_t ch = trimmed[k].unicode();
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // toLongLong still fails on digit strings beyond long long's range, and those give nothing
    // too.
    const long long value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

QString textOfScore(std::int16_t score)
{
    // Values outside 0..100 other than absent show as empty, for example 101 or -5.
    if (score >= 0 && score <= 100)
        return QString::number(score);
    if (score == sheet::Absent)
        return QStringLiteral("欠");
    return QString();
}

std::int16_t scoreOfText(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed == u"欠" || trimmed == u"欠席")
        return sheet::Absent;
    const std::optional<long long> value = integerOf(trimmed);
    // "40000" exceeds 32767 and becomes nothing entered rather than a wrapped score; "08" gives 8.
    if (!value || *value < std::numeric_limits<std::int16_t>::min() ||
        *value > std::numeric_limits<std::int16_t>::max())
        return sheet::NothingEntered;
    return static_cast<std::int16_t>(*value);
}

} // namespace scorecells
