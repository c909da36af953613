// The progress page of one student (成績推移表), A4 portrait: the student and the
// homeroom teacher, a table of the year's tests with scores, totals, ranks, deviation
// values and levels, a line chart of the five-subject deviation value and rank (each
// subject's deviation value lighter, the grade average at 50), and a box for a remark.
// The same drawing serves the printer, the preview, PDF files and the progress window.
#pragma once

#include "printing/DrawingSurface.h"
#include "reports/ProgressTable.h"

#include <QHash>
#include <QPointF>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

struct Session;
class Prompter;
namespace printing {
class DrawingSurface;
class PrintTarget;
} // namespace printing

// Where the chart puts its points, in millimetres from the page origin.
namespace progresschart {
constexpr double Left = 24;
constexpr double Right = 176;
constexpr double Top = 160;
constexpr double Bottom = 230;
constexpr double LowestDeviation = 20;
constexpr double HighestDeviation = 80;

// The x of the `index`-th of `count` tests, spread evenly with half a step at each end.
double testX(int index, int count);
// The y of a deviation value, held inside the chart.
double deviationY(int value);
// The y of a rank among `students` ranked students: 1 at the top, the last at the bottom.
double rankY(int rank, int students);
} // namespace progresschart

// The points of one line of the chart: one per test where the student has the figure.
// A test without it gives no point; the line joins the neighbours around it.
std::vector<QPointF> FiveSubjectDeviationPoints(const GradeProgress &progress, int slot);
std::vector<QPointF> FiveSubjectRankPoints(const GradeProgress &progress, int slot);
std::vector<QPointF> SubjectDeviationPoints(const GradeProgress &progress, int slot, int subject);

// The caption of a student: "３組　５番　山田　太郎".
QString ProgressStudentCaption(const Session &session, int slot);

// The widths of the texts a run of pages measures, kept for the next pages: the same
// figures come back on every page, and measuring a text costs as much as drawing it.
// Valid for one surface only.
class ProgressTextWidths
{
public:
    int width(printing::DrawingSurface &surface, const printing::FontSpec &font,
              const QString &text);

private:
    std::vector<std::pair<printing::FontSpec, QHash<QString, int>>> m_fonts;
};

// Draws the page of the student in `slot`; the surface is at the top of a fresh page.
// `widths` carries measured texts from page to page of one run.
void DrawProgressPage(printing::DrawingSurface &surface, const Session &session,
                      const GradeProgress &progress, int slot,
                      ProgressTextWidths *widths = nullptr);

// The students of the chosen classes in class order, or the one student with `code`
// (class × 100 + number) when given. Empty when there is none.
std::vector<int> ProgressSlots(const Session &session, const std::vector<int> &classes,
                               std::optional<int> studentCode = std::nullopt);

// "成績推移表": one A4 page per slot. False, after telling the teacher, when the
// document cannot be printed.
bool PrintProgressPages(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                        const GradeProgress &progress, const std::vector<int> &studentSlots);
