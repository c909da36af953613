// The rules of the report dialog that need no window: the text of the chosen classes,
// and the relative-level table as the teacher edits it (its typing, even split and
// the check that the percentages grow downward).
#pragma once

#include "data/Session.h"

#include <QString>
#include <array>
#include <vector>

// "１，２，３ 組" for up to nine classes; "1,2,3,4,5,6,7,8,9,10 組" above, where the
// full-width digits would no longer fit the label.
QString ChosenClassesText(const std::vector<int> &classes);

// The level table of sheet.dat as the dialog edits it: the upper percentage of each
// level, level "A" first, and the eleven 印刷項目 marks (index 1 is 国語).
struct LevelTable
{
    static constexpr int MaxLevels = 26;

    std::vector<int> bounds = std::vector<int>(10, 0);
    std::array<bool, DisplayItems + 1> items{};

    int count() const { return static_cast<int>(bounds.size()); }
    bool operator==(const LevelTable &) const = default;
};

LevelTable LevelTableOf(const Session &session);
void StoreLevelTable(Session &session, const LevelTable &table);

// The table with `count` levels (1..26): rows kept where they exist, new rows 0, and
// the last level always reaching 100.
std::vector<int> ResizedLevelBounds(std::vector<int> bounds, int count);
// 均等配分: (100 div n) × row for rows 1..n-1, and 100 for row n.
std::vector<int> EvenLevelBounds(int count);
// The first row (1-based) whose percentage is not greater than the row above, or 0
// when every row grows.
int FirstNonIncreasingRow(const std::vector<int> &bounds);
QString LevelTableOrderMessage();

// Typing digits into a percentage cell: the first digit replaces the cell and starts
// typing, further digits append; leading zeros go, and a value above 100 becomes
// "100" and ends the typing.
struct LevelCellTyping
{
    QString text;
    bool typing = false;

    void typeDigit(QChar digit);
    void erase();                   // Backspace: the last character
    void stop() { typing = false; } // moving to another cell
};
