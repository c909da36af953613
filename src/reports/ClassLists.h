// The grade list (raw scores, totals and ranks) and the deviation list of each chosen
// class, drawn from the figures of the last statistics run.
#pragma once

#include "reports/ClassReport.h"

class Prompter;
struct StudentRecord;
class PageUnits;
namespace printing {
class PrintTarget;
}

// Cell texts of the lists.
QString ScoreCell(int value);           // " ---", " ***" or the number
QString TotalCell(int total, int rank); // " ***" only for an absent total of 0
QString RankCell(int rank);             // " ***" for an absent subject

// The grade list's row of one student at `row`: number, name, nine scores of the
// current test, the three totals with their ranks. Shared with the rank table.
void DrawGradeListRow(printing::DrawingSurface &surface, const PageUnits &units,
                      const Session &session, int slot, int row);
// The deviation list's row: number, name and the nine deviation values.
void DrawDeviationRow(printing::DrawingSurface &surface, const PageUnits &units,
                      const Session &session, int slot, int row);

// "成績一覧表": one page per class in `classes`.
bool PrintGradeList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    const std::vector<int> &classes);
// "偏差値一覧表": the deviation values must have been computed in this run.
bool PrintDeviationList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                        const std::vector<int> &classes);
