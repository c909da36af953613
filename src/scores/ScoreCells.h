// How the score entry grid shows a student slot and how its cell texts become stored
// scores again: the columns, the sex marks and the score text rules.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace scorecells {

constexpr int NumberColumn = 0;
constexpr int SexColumn = 1;
constexpr int NameColumn = 2;
constexpr int FirstSubjectColumn = 3;
constexpr int LastSubjectColumn = 11;
constexpr int ColumnCount = 12;

inline int subjectOfColumn(int column)
{
    return column - FirstSubjectColumn + 1;
}
inline int columnOfSubject(int subject)
{
    return subject + FirstSubjectColumn - 1;
}

// The heading of each column: "番号", "性", "氏　名" and the nine subjects' short names.
const QStringList &columnTitles();

// "男", "女", "転男", "転女", or a full-width blank for a slot without a student.
QString sexMark(int sex);

// The decimal integer a cell holds, blanks around it allowed; nothing for any other text.
std::optional<long long> integerOf(QStringView text);

// 0..100 as digits, absent as "欠", anything else (nothing entered, or a value no
// test gives) as an empty cell.
QString textOfScore(std::int16_t score);

// "欠"/"欠席" → absent; an integer → itself, where it fits the stored 16 bits
// (a larger one would wrap into a different score, so it counts as nothing entered);
// any other text → nothing entered.
std::int16_t scoreOfText(QStringView text);

} // namespace scorecells
