// The texts of the confirmation listing, taken from the score entry grid as it stands
// or from the sheet, for the listing in reports/ to print.
#pragma once

#include "reports/ConfirmationPrint.h"

class GridModel;
struct Session;

// The grid as the score entry form shows the current test: header row, then one row
// per slot with number, sex mark, name and the nine score texts. With `hidden` the score
// columns stay blank, as on a sheet the password may not see.
GridModel ConfirmationGridFromSheet(const Session &session, bool hidden);

// Every cell of `grid`, row by row.
ConfirmationRows ConfirmationRowsOf(const GridModel &grid);
