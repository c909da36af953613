/*
 * Holds and adjusts the number fill settings (one or two number ranges, each with a sex text, plus
 * a span of classes) and writes them into the roster table. Each change function sets the edited
 * value, then settleRanges restores start1 ≤ end1 < start2 and derives end2 so the ranges hold
 * classMax numbers together. numberFillProblem checks the settings before applyNumberFill writes
 * class code c * 100 + n and the range's sex into each row of a class's block that holds no
 * student.
 */
#include "roster/NumberFill.h"

#include "roster/RosterTable.h"
#include "scores/GridModel.h"

#include <algorithm>

namespace roster {

namespace {
const QString boyText = QStringLiteral("男");
const QString girlText = QStringLiteral("女");
// A full-width space, the same text sexText shows for an empty slot.
const QString noSexText = QStringLiteral("　");

bool holdsStudent(const GridModel &table, int row)
{
    return !table.cell(NameColumn, row).trimmed().isEmpty() ||
           !table.cell(KanaColumn, row).trimmed().isEmpty();
}

void resetRanges(NumberFillSettings &s, int classMax)
{
    s.start1 = 1;
    s.end1 = classMax / 2;
    // Range 2 starts one past the next multiple of ten above end1: classMax 50 gives 1–25 and
    // 31–55, and classMax 45 gives 1–22 and 31–53.
    s.start2 = (classMax / 2) / 10 * 10 + 11;
    s.end2 = derivedEnd2(s, classMax);
    s.sex1 = boyText;
    s.sex2 = girlText;
}

// After a change in the two-range mode: keep start1 ≤ end1 < start2 and derive end2.
void settleRanges(NumberFillSettings &s, int classMax, bool end1Changed)
{
    s.start1 = std::clamp(s.start1, 1, MaxNumber);
    s.end1 = std::clamp(s.end1, 1, MaxNumber);
    s.start2 = std::clamp(s.start2, 1, MaxNumber);
    if (s.start1 > s.end1)
        s.start1 = s.end1;
    if (s.end1 >= s.start2)
        s.start2 = s.end1 + 1;
    s.end2 = derivedEnd2(s, classMax);
    // Range 2 would pass 99. When end1 was edited, range 2 is pinned to end at 99 and range 1
    // grows to take the rest: classMax 50 with 1–10 and start2 80 gives 1–30 and 80–99. Otherwise
    // range 2 moves down: 1–25 with start2 90 gives 75–99.
    if (s.end2 > MaxNumber) {
        if (end1Changed) {
            s.end2 = MaxNumber;
            s.end1 = s.start1 + (classMax - (MaxNumber - s.start2 + 1)) - 1;
        } else {
            s.start2 = MaxNumber - (s.end1 - s.start1);
            s.end2 = derivedEnd2(s, classMax);
        }
    }
}
} // namespace

// Range 2 gets whatever classMax leaves after range 1: classMax 50 with 1–25 and start2 31 gives
// 31 + 25 − 1 = 55.
int derivedEnd2(const NumberFillSettings &s, int classMax)
{
    return s.start2 + (classMax - (s.end1 - s.start1 + 1)) - 1;
}

NumberFillSettings defaultNumberFill(int classMax, int classCount)
{
    NumberFillSettings s;
    resetRanges(s, classMax);
    s.firstClass = 1;
    s.lastClass = std::max(classCount, 1);
    return s;
}

void setContinuous(NumberFillSettings &s, bool continuous, int classMax)
{
    s.continuous = continuous;
    if (!continuous) {
        resetRanges(s, classMax);
        return;
    }
    s.start1 = 1;
    s.end1 = classMax;
    s.sex1 = noSexText;
    // start2 0 and end2 -1 make range 2 empty, so applyNumberFill writes nothing from it.
    s.start2 = 0;
    s.end2 = -1;
    s.sex2 = noSexText;
}

void changeStart1(NumberFillSettings &s, int value, int classMax)
{
    s.start1 = value;
    if (s.continuous) {
        s.end1 = s.start1 + classMax - 1;
        return;
    }
    if (s.start1 > s.end1)
        s.start1 = s.end1;
    settleRanges(s, classMax, false);
}

void changeEnd1(NumberFillSettings &s, int value, int classMax)
{
    s.end1 = value;
    if (s.continuous) {
        // In the continuous mode range 1 holds classMax numbers and starts at 1 or later: classMax
        // 40 with end1 30 gives 1–40.
        s.end1 = std::max(s.end1, classMax);
        s.start1 = s.end1 - classMax + 1;
        return;
    }
    if (s.end1 < s.start1)
        s.end1 = s.start1;
    if (s.end1 >= s.start2)
        s.end1 = s.start2 - 1;
    settleRanges(s, classMax, true);
}

void changeStart2(NumberFillSettings &s, int value, int classMax)
{
    s.start2 = value;
    if (s.start2 <= s.end1)
        s.start2 = s.end1 + 1;
    settleRanges(s, classMax, false);
}

void changeFirstClass(NumberFillSettings &s, int value)
{
    s.firstClass = std::min(value, s.lastClass);
}

void changeLastClass(NumberFillSettings &s, int value)
{
    s.lastClass = std::max(value, s.firstClass);
}

QString numberFillProblem(const NumberFillSettings &s, int classMax)
{
    const bool twoRanges = !s.continuous;
    const int low = twoRanges ? std::min(s.start1, s.start2) : s.start1;
    const int high = twoRanges ? std::max(s.end1, s.end2) : s.end1;
    const int size1 = s.end1 - s.start1 + 1;
    const int size2 = twoRanges ? s.end2 - s.start2 + 1 : 0;
    if (low < 1 || high > MaxNumber)
        return QStringLiteral("番号が 1～99 に収まりません。番号の範囲を設定し直してください。");
    // A continuous setting passes only when its one range holds exactly classMax numbers; two
    // ranges must also not overlap.
    if (size1 < 0 || size2 < 0 || size1 + size2 != classMax || (twoRanges && s.start2 <= s.end1))
        return QStringLiteral(
                   "番号の範囲が定員 %1 人と合いません。番号の範囲を設定し直してください。")
            .arg(classMax);
    return {};
}

void applyNumberFill(GridModel &table, const NumberFillSettings &s, int classMax)
{
    GridUpdate update(table);
    for (int c = std::max(s.firstClass, 1); c <= s.lastClass; ++c) {
        const int blockFirst = classMax * (c - 1) + 1;
        const int blockEnd = blockFirst + classMax; // first row of the next class
        int row = blockFirst;
        const auto fillRange = [&](int first, int last, const QString &sex) {
            // row advances for every number, written or skipped, so a skipped number leaves its
            // row as it is and range 2 continues after range 1's last row; filling stops at the
            // block's end. With classMax 40, class 2 covers rows 41–80, and number 5 there becomes
            // 205.
            for (int n = first; n <= last && row < blockEnd; ++n, ++row) {
                if (n < 1 || n > MaxNumber || holdsStudent(table, row))
                    continue;
                table.setCell(NumberColumn, row, QString::number(c * 100 + n));
                table.setCell(SexColumn, row, sex);
            }
        };
        fillRange(s.start1, s.end1, s.sex1);
        fillRange(s.start2, s.end2, s.sex2);
    }
}

} // namespace roster
