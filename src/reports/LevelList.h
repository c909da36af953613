// The relative-level list: for each chosen class, every student's level letter in the
// nine subjects and the three totals, from the levels of the last statistics run.
#pragma once

#include <QString>
#include <vector>

struct Session;
class Prompter;
namespace printing {
class PrintTarget;
}

// A level cell: " ---" for a rank of -9 (nothing to rank), " ***" for -1 (absent),
// otherwise the letter right-aligned in four characters.
QString LevelCell(int rank, char level);

// "階級一覧表": one page per class in `classes`.
bool PrintLevelList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    const std::vector<int> &classes);
