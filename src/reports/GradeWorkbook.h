// The grade's scores and figures of one test as a workbook for a spreadsheet program
// (エクセル出力): one sheet per class, one for the whole grade, and one with the grade's
// averages, highest and lowest scores and the distribution. The sheets are built here
// as plain cells; XlsxWriter turns them into the file.
#pragma once

#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

struct GradeStatistics;
struct Session;
class Prompter;

// An empty cell, a number (stored as a number, so sums work), or text.
using WorkbookCell = std::variant<std::monostate, double, QString>;

struct WorkbookSheet
{
    QString name;
    QStringList titles; // the first row
    std::vector<std::vector<WorkbookCell>> rows;
    std::vector<double> columnWidths; // in characters, one per title
    int frozenColumns = 0;            // besides the title row, which is always frozen
};

// The text an absence is shown as: a text cell, so a sum leaves it out.
QString WorkbookAbsentText();

// The sheets from the figures of the last statistics run of the session's test (with
// deviation values). Students are listed by class and number; slots without a student
// are left out, a student without scores in the test keeps an empty row.
std::vector<WorkbookSheet> BuildGradeWorkbook(const Session &session, const GradeStatistics &stats);

// "１年 １学期 中間.xlsx"-style name the save dialog proposes.
QString DefaultWorkbookName(const Session &session);

// エクセル出力: asks for the file (the grade's folder and DefaultWorkbookName proposed),
// exports, and says where it went. False when cancelled or failed (said so).
bool ChooseAndExportGradeWorkbook(Session &session, Prompter &prompter);

// Runs the statistics of the session's test and writes the workbook to `path`. False,
// after telling the teacher, when the statistics stop or the file cannot be written.
bool ExportGradeWorkbook(Session &session, Prompter &prompter, const QString &path);
