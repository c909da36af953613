// The confirmation listing: the score entry grid's texts as they stand, one B5 page per
// chosen class, so teachers can check the typed scores against their mark books.
#pragma once

#include "reports/ClassReport.h"

#include <vector>

class GridModel;
class Prompter;
struct Session;
namespace printing {
class PrintTarget;
}

// The grid as the score entry form shows the current test: header row, then one row
// per slot with number, sex mark, name and the nine score texts. With `hidden` the score
// columns stay blank, as on a sheet the password may not see.
GridModel ConfirmationGridFromSheet(const Session &session, bool hidden);

// "カルテン 素点CheckPrint" on B5: for each class in `classes` its `ClassMax` grid rows,
// under the grid's heading. False, after telling the teacher, when it cannot print.
bool PrintConfirmation(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                       const GridModel &grid, const std::vector<int> &classes);
