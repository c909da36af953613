// The rank table: the whole grade in the order of one total's rank, each student on
// the grade list's row, 64 rows a page with a page number at the foot.
#pragma once

#include <QString>

struct Session;
class Prompter;
namespace printing {
class PrintTarget;
}

// The total (1..3) that a rank basis of 3, 5 or 9 subjects orders by, and its name in
// the title ("三教科", "五教科", "全教科"). Any other basis counts as all subjects.
int RankBasisTotal(int basis);
QString RankBasisLabel(int basis);

// "順位表　印刷" after a statistics run. Returns false, after telling the teacher, when
// the document cannot be printed.
bool PrintRankTable(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    int basis);
