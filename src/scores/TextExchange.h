// Scores as comma-separated code page 932 text, for spreadsheets and the school's other
// tools: the export of chosen columns and classes of the current test from memory, and
// the import of up to nine subject fields per line straight into the entry grid.
#pragma once

#include "scores/GridModel.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

struct Session;
class Prompter;

namespace textexchange {

// Items of the export, in the order of their fields on a line.
enum Item { Number = 1, Sex, Name, Kana, FirstSubject, LastSubject = FirstSubject + 8 };
constexpr int ItemCount = LastSubject;

struct ExportChoice
{
    std::array<bool, ItemCount + 1> items{}; // index 1..ItemCount
    QString boyText = QStringLiteral("男");
    QString girlText = QStringLiteral("女");
    std::vector<bool> classes; // index 1..ClassCount; index 0 unused
};

// The export lines, CR LF after each. Fails (with `error`) when a sex text has a
// character code page 932 cannot hold.
bool exportText(const Session &session, const ExportChoice &choice, QByteArray &out,
                QString *error = nullptr);

// Asks for the file, proposing "<test name>.txt" in the grade folder, and writes it.
// Nothing happens when no item or no class is chosen, or the teacher cancels.
bool exportToFile(const Session &session, Prompter &prompter, const ExportChoice &choice);

// Puts the lines of `text` into the subject columns 3..11 from row 1 on, up to the
// first empty line or the last row.
void importLines(GridModel &grid, QStringView text);

// Asks for a file and imports it; a file that cannot be read or is not text leaves
// the grid as it was and says so.
bool importFromFile(const Session &session, Prompter &prompter, GridModel &grid);

QString exportFilter();
QString importFilter();

} // namespace textexchange
