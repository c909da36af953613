// The bar charts of the distribution report: one chart per subject that has scores,
// three to a row inside one frame.
#pragma once

#include "calc/Statistics.h"

#include <vector>

class PageUnits;
namespace printing {
class DrawingSurface;
}

// Where the graph's title sits on the class-averages page, in mm from the top.
inline constexpr double GraphTitleTopMm = 115;

// The subjects with a grade average, in subject order.
std::vector<int> ChartedSubjects(const GradeStatistics &stats);

// The top of a chart's y axis: 50, 100 or 150 students, or the next multiple of 50
// when a band holds more, so that no bar rises out of its chart.
int ChartScale(const GradeStatistics &stats, int subject);

// The title (with `title` as its text) at `titleTopMm` and the charts below it.
// Draws nothing when no subject has a grade average.
void DrawDistributionGraph(printing::DrawingSurface &surface, const PageUnits &units,
                           const GradeStatistics &stats, const QString &title, double titleTopMm);
