// The loop every class report runs: one print document, one page per chosen class in
// class order, the report's status text while it prints.
#pragma once

#include "data/Session.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class Prompter;
namespace printing {
class DrawingSurface;
class PrintTarget;
} // namespace printing

// Marks of the report dialog's class check boxes; index 1 is class 1.
using ClassChoice = std::array<bool, MaxClasses + 1>;

// The chosen classes of the current grade, ascending.
std::vector<int> ChosenClasses(const Session &session, const ClassChoice &chosen);

struct ClassReportJob
{
    QString title;  // shown in the print queue
    QString status; // shown while the document prints
    std::function<void(printing::DrawingSurface &, int classNo)> drawPage;
};

// One print document titled `title`, drawn by `draw`, with `status` shown while it
// prints. Returns false, after telling the teacher, when it cannot be printed.
bool PrintDocument(printing::PrintTarget &target, Prompter &prompter, const QString &title,
                   const QString &status, const std::function<void()> &draw);

// Prints `job` for `classes`: a new page between consecutive classes and none after
// the last. With no class chosen no document is started, so no blank sheet comes
// out. Returns false, after telling the teacher, when the document cannot be printed.
bool PrintClassPages(printing::PrintTarget &target, Prompter &prompter, const ClassReportJob &job,
                     const std::vector<int> &classes);
