// The distribution report of a grade: the frequency tables of the subjects (by sex and
// for both) and of the three- and five-subject totals, the class averages per subject,
// and a bar chart of each subject's scores.
#pragma once

#include "calc/Statistics.h"

#include <QString>
#include <QStringList>
#include <array>

class Prompter;
namespace printing {
class PrintTarget;
}

// Left edges in mm: 0 the row labels, then 男子 and 女子 of subject i at 2i − 1 and 2i.
inline constexpr std::array<double, 19> DistColumns = {
    11, 26, 35, 45, 54, 64, 73, 83, 92, 102, 111, 121, 130, 140, 149, 159, 168, 178, 187};
// Left edges in mm of the totals table: labels, 男子, 女子, 全体 of the three-subject
// total, then the same of the five-subject total.
inline constexpr std::array<double, 8> TotalColumns = {11, 36, 50, 64, 84, 109, 123, 137};

// The fourteen row labels of a frequency table whose bands are `width` points wide:
// the full marks, the ten bands from the top, 人　数, 最高点 and 最低点.
QStringList BandLabels(int width);

// An average to one decimal, rounded half up, at least `width` characters wide;
// " ---" when it is not above 0.
QString AverageText(FixedPoint average, int width);

// "度数分布表" after a statistics run: the tables on page 1, the class averages and the
// graph on page 2; the graph moves to a page of its own when the class averages reach
// it. Returns false, after telling the teacher, when the document cannot be printed.
bool PrintDistribution(const Session &session, const GradeStatistics &stats, Prompter &prompter,
                       printing::PrintTarget &target);
