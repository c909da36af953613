// Scores read from text that spreadsheets, web forms and other teachers give: the
// columns the file holds (the export's thirteen items), lines placed by row or by the
// student's class code, code page 932 or UTF-8. Every cell is checked before any of
// them reaches the grid, so a file read with the wrong columns changes nothing.
#pragma once

#include "scores/GridModel.h"
#include "scores/TextExchange.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

struct Session;
class Prompter;
class ScoreEntry;

namespace textimport {

// Which of the export's items the file holds, in their order on a line.
using Columns = std::array<bool, textexchange::ItemCount + 1>; // index 1..ItemCount

// The export's default ticks: every item.
Columns allColumns();
Columns subjectColumnsOnly();
// "1" or "0" per item, as the settings file keeps the last choice; anything else
// gives every item.
QString columnsToText(const Columns &columns);
Columns columnsFromText(QStringView text);

// The file's text: UTF-8 when it starts with the byte-order mark, or when it is valid
// UTF-8 and not valid code page 932; code page 932 otherwise. Nothing for bytes that
// are neither.
std::optional<QString> decodeText(QByteArrayView bytes);
// Text files hold printable characters, tabs and line ends only (and the end-of-file
// mark 0x1A of old editors): binary data and UTF-16 fail this.
bool looksLikeText(QStringView text);

// Full-width digits and "－" as their half-width forms.
QString halfWidth(QStringView text);

// The scores one line gives one grid row; a subject the file does not hold is left
// out and its cell keeps what it holds.
struct RowScores
{
    int row = 0;
    std::array<std::optional<QString>, 10> subjects; // index 1..9
};

struct ImportPlan
{
    std::vector<RowScores> rows;
    QStringList problems; // the first ten, each naming its line and column
    qsizetype problemCount = 0;
    // The first line held column titles (no score field of it is a score or "欠",
    // and some holds words), as spreadsheets write them: it was passed over.
    bool titleLineSkipped = false;
};

// Checks every line of `text` and works out what goes where; `studentRows` is the
// number of student rows of the grid (rows 1..studentRows are slots 1..studentRows).
// Lines placed by row start at the first line after a title line.
ImportPlan planImport(QStringView text, const Columns &columns, const Session &session,
                      int studentRows);
void applyPlan(GridModel &grid, const ImportPlan &plan);
// The refusal the teacher reads: the first ten problems and how many more there are.
QString problemReport(const ImportPlan &plan);

// Asks for a file, checks it whole and fills the grid, or changes nothing and says why.
bool importFromFile(const Session &session, Prompter &prompter, GridModel &grid,
                    const Columns &columns);

// Before anything else: a hidden sheet or a supervisor's view keeps nothing that is
// imported, so it is refused; a locked test is imported into only when the teacher
// says so.
bool mayImport(const ScoreEntry &entry, const Session &session, Prompter &prompter);

} // namespace textimport
