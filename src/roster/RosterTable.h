// The roster table of a grade: one title row and one row per slot with the class code,
// status text, name and reading. Filled from the working score sheet and stored back;
// the editor shows it, the dialogs and the roster print work on it.
#pragma once

#include "scores/GridModel.h"

#include <QList>
#include <optional>

struct Session;

namespace roster {

constexpr int NumberColumn = 0;
constexpr int SexColumn = 1;
constexpr int NameColumn = 2;
constexpr int KanaColumn = 3;
constexpr int Columns = 4;
constexpr int RowHeight = 20;

// Columns, titles and widths of the roster table (番号, 性, 氏　名, ふりがな).
void setUpRosterTable(GridModel &table);
// Records 1 .. slot count of the current grade into rows 1 .. slot count.
void fillRosterTable(GridModel &table, const Session &session);
// Rows back into the records of the current grade: names and readings are cut to
// their fields without splitting a double-byte character and padded with blanks.
void storeRosterTable(const GridModel &table, Session &session);

// Which numbering command the editor offers: a grade that is not numbered yet (no
// slot holds a class code) only 番号埋込; a numbered grade 1 or 2 only クラス替え;
// grade 3 neither.
struct RosterCommands
{
    bool numberFill = false;
    bool classChange = false;
};
RosterCommands rosterCommands(const Session &session);

// Ctrl+F: the row whose 番号 is `text`, or the next row after `afterRow` (wrapping to
// the top) whose name or reading holds `text`; nothing when there is none.
std::optional<int> findRosterRow(const GridModel &table, const QString &text, int afterRow);

// The first name or reading that code page 932 cannot hold, as a message naming its
// 番号 and the character; empty when every one can be stored.
QString unstorableTextProblem(const GridModel &table);
// The texts of the roster columns, row by row, and those texts put back: a paste that
// brought characters no file can hold is undone whole.
QList<QStringList> rosterCells(const GridModel &table);
void restoreRosterCells(GridModel &table, const QList<QStringList> &cells);

// Rows whose name is over 20 bytes or reading over 40 in code page 932: the store cuts
// them.
QList<int> rowsCutWhenStored(const GridModel &table);

// 性 cells left empty by Del, cut or paste show the empty slot's "　" again, so no
// other text stands for an empty slot.
void blankEmptySexCells(GridModel &table);

// Slots marked 男 or 女 with neither name nor reading: numbers 番号埋込 gave and no
// student took. Statistics and class change would count them as students.
QList<int> namelessMarkedSlots(const Session &session);

} // namespace roster
