// The confirmation listing: the score entry grid's texts as they stand, one B5 page per
// chosen class, so teachers can check the typed scores against their mark books.
#pragma once

#include "reports/ClassReport.h"

#include <QStringList>
#include <vector>

class Prompter;
struct Session;
namespace printing {
class PrintTarget;
}

// The texts the listing prints, as the score entry grid shows them: row 0 the twelve
// column headings, then one row per slot with number, sex mark, name and the nine
// score texts.
using ConfirmationRows = std::vector<QStringList>;

// "カルテン 素点CheckPrint" on B5: for each class in `classes` its `ClassMax` rows under
// a title line (year, grade, class, homeroom teacher, test) and the headings. False,
// after telling the teacher, when it cannot print.
bool PrintConfirmation(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                       const ConfirmationRows &rows, const std::vector<int> &classes);
