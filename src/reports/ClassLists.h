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

// Pieces of the class list pages that the rank table and the level list share.
// Row 0 with the title line and its rule.
void DrawListTitle(printing::DrawingSurface &surface, const PageUnits &units,
                   const Session &session, int classNo, const QString &caption);
// The nine subject captions at `row`, in the current font.
void DrawSubjectHeadings(printing::DrawingSurface &surface, const PageUnits &units, int row);
// The grade list's two heading rows from `firstRow`: the totals' names, then the
// subjects with 合計 and 順位 under each total. No rule.
void DrawGradeListHeadings(printing::DrawingSurface &surface, const PageUnits &units, int firstRow);
// Number and name of the slot at `row`; false when the slot is left out of the
// statistics and nothing else of it may be printed.
bool DrawNumberAndName(printing::DrawingSurface &surface, const PageUnits &units,
                       const Session &session, int slot, int row);

using RowDrawer = void (*)(printing::DrawingSurface &, const PageUnits &, const Session &, int slot,
                           int row);
// The students of one class at row 3 + their place in the class, with a rule to
// `lastColumn` under every fifth place whether or not that place holds a student.
void DrawClassBody(printing::DrawingSurface &surface, const PageUnits &units,
                   const Session &session, int classNo, int lastColumn, RowDrawer drawRow);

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
