// The distribution sheet handed to every student (個表): a percentile ladder per subject
// and for the three- and five-subject totals, the grade averages joined by a line, the
// highest scores and averages below, and boxes for the student's and parents' remarks.
#pragma once

#include <QString>
#include <array>
#include <vector>

struct GradeStatistics;
struct ReportSettings;
struct Session;
class Prompter;
namespace printing {
class MillimetreCanvas;
class PrintTarget;
} // namespace printing

namespace sheetcolumn {
constexpr int Columns = 11; // 1..9 subjects, 10 三教科, 11 五教科
constexpr int Total3 = 10;
constexpr int Total5 = 11;
constexpr int Bands = 11; // 0..10
} // namespace sheetcolumn

// What the sheet prints of one column, from the statistics of the whole grade.
struct SheetColumnFigures
{
    std::array<int, sheetcolumn::Bands> bandCount{};
    int students = 0;   // with a score (a valid total)
    int highest = -1;   // -1: none
    double average = 0; // in points
    int bandWidth = 10;
};

struct StudentSheetFigures
{
    std::array<SheetColumnFigures, sheetcolumn::Columns + 1> columns{}; // index 0 unused
    int boys = 0;
    int girls = 0;
    int all = 0;
};

// Per column: the percentage of students in each band, the cumulative percentage from
// the top band down (cum[n] = students in band n or higher), and where the average
// falls on that scale. A column without students keeps zeros.
struct SheetLadder
{
    std::array<double, sheetcolumn::Bands + 1> cumulative{}; // [11] stays 0
    double averagePosition = 0;
};
SheetLadder ComputeLadder(const SheetColumnFigures &column);

// The figures of the last statistics run, both sexes together, and the students of the
// session's grade who sat its current test.
StudentSheetFigures SheetFiguresFromStatistics(const Session &session,
                                               const GradeStatistics &stats);

// The texts and choices of the report dialog the page uses.
struct StudentSheetTexts
{
    QString gradeCaption; // "第１学年"
    QString testName;     // the test's tab caption; "考査" is added
    QString era;          // "令和"
    int eraYear = 1;
    QString month; // "６月"
    bool reflectionArea = true;
    int parentNameVariant = 0; // 0 name and seal, 1 name only, 2 seal only
};
StudentSheetTexts SheetTextsFromSettings(const Session &session, const ReportSettings &settings);

// Draws the page on a canvas whose transform the caller has set.
void DrawStudentSheet(printing::MillimetreCanvas &canvas, const StudentSheetFigures &figures,
                      const StudentSheetTexts &texts);

// The print run "度数分布（個表）": on B5 one page printed `copies` times by the printer,
// on A4 the page repeated `copies` times. A PDF has no copy count: pass 1 there. False,
// after telling the teacher, when the document cannot be printed.
bool PrintStudentSheets(printing::PrintTarget &target, Prompter &prompter,
                        const StudentSheetFigures &figures, const StudentSheetTexts &texts, bool a4,
                        int copies);
