/*
 * Holds the report dialog's rules that need no window: the chosen-class label, copying the level
 * table between the session and an editable LevelTable, resizing or evenly splitting its bounds,
 * the order check, and digit typing in one cell.
 */
#include "reports/LevelTable.h"
#include "data/Helpers.h"

#include <QStringList>
#include <algorithm>

QString ChosenClassesText(const std::vector<int> &classes)
{
    // Ten or more classes switch to half-width digits and a half-width comma.
    const bool halfWidth = classes.size() > 9;
    QStringList numbers;
    for (int c : classes)
        numbers << (halfWidth ? QString::number(c) : FullWidthDigits(c));
    return numbers.join(halfWidth ? QStringLiteral(",") : QStringLiteral("，")) +
           QStringLiteral(" 組");
}

LevelTable LevelTableOf(const Session &session)
{
    LevelTable table;
    // The count is clamped to 1..26, and rows that LevelBound lacks stay 0.
    const int count = std::clamp(session.LevelCount, 1, LevelTable::MaxLevels);
    table.bounds.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count && i < static_cast<int>(session.LevelBound.size()); ++i)
        table.bounds[static_cast<size_t>(i)] = session.LevelBound[static_cast<size_t>(i)];
    table.items = session.DisplayItem;
    return table;
}

void StoreLevelTable(Session &session, const LevelTable &table)
{
    session.LevelCount = table.count();
    session.LevelBound.assign(table.bounds.begin(), table.bounds.end());
    session.DisplayItem = table.items;
}

std::vector<int> ResizedLevelBounds(std::vector<int> bounds, int count)
{
    // Existing rows are kept, new ones are 0 and the last is forced to 100. [20, 50, 100] resized
    // to 5 gives [20, 50, 100, 0, 100]; resized to 2 gives [20, 100].
    bounds.resize(static_cast<size_t>(std::clamp(count, 1, LevelTable::MaxLevels)), 0);
    bounds.back() = 100;
    return bounds;
}

std::vector<int> EvenLevelBounds(int count)
{
    count = std::clamp(count, 1, LevelTable::MaxLevels);
    std::vector<int> bounds;
    for (int row = 1; row < count; ++row)
        bounds.push_back((100 / count) * row);
    bounds.push_back(100);
    return bounds;
}

int FirstNonIncreasingRow(const std::vector<int> &bounds)
{
    for (size_t i = 1; i < bounds.size(); ++i) {
        // Returns the 1-based row of the later element: [10, 10, 100] gives 2.
        if (bounds[i] <= bounds[i - 1])
            return static_cast<int>(i) + 1;
    }
    return 0;
}

QString LevelTableOrderMessage()
{
    return QStringLiteral("％は、下ほど大きくなるように設定してください。");
}

void LevelCellTyping::typeDigit(QChar digit)
{
    // isDigit also accepts digits of other scripts, full-width ones among them; the bound on the
    // code point keeps only ASCII 0–9.
    if (!digit.isDigit() || digit.unicode() > '9')
        return;
    text = typing ? text + digit : QString(digit);
    typing = true;
    // Leading zeros go, but a cell of zeros stays "0".
    while (text.size() > 1 && text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    // Typing 1, 0, 1 gives "101", which becomes "100" and ends the typing, so the next digit
    // starts the cell afresh.
    if (text.toInt() > 100) {
        text = QStringLiteral("100");
        typing = false;
    }
}

void LevelCellTyping::erase()
{
    // typing is left as it is, so further digits still append after a Backspace.
    text.chop(1);
}
