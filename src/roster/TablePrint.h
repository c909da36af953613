// A table printed as it is shown on screen, one block of rows per page, scaled from
// screen pixels to the page and shrunk to fit: the roster print ("名簿印刷", one class
// per page) draws through it on any print target.
#pragma once

#include <QString>

class GridModel;
class Prompter;
struct Session;
namespace printing {
class DrawingSurface;
class PrintTarget;
} // namespace printing

struct TablePrintJob
{
    QString title;
    // One character per column: "V" centred, "<" left, anything else right.
    QString alignment;
    QString leftHeader;
    QString rightHeader;
    QString fontName = QStringLiteral("ＭＳ ゴシック");
    int fontPixels = 12; // the table font's height on screen
    int rowsPerPage = 1; // table rows of one page below the title row
};

// Screen pixels to device pixels for one page of `job`.
struct TablePageScale
{
    double x = 1;
    double y = 1;
    int left = 0; // device pixels of the margins
    int top = 0;
};
TablePageScale tablePageScale(printing::DrawingSurface &surface, const GridModel &table,
                              const TablePrintJob &job);

// Draws page `page` (1-based): the title row and rows (page − 1) × rowsPerPage + 1 …
void drawTablePage(printing::DrawingSurface &surface, const GridModel &table,
                   const TablePrintJob &job, int page);

// The roster table of the current grade, one class per page, for the classes
// firstPage..lastPage (clamped to the grade). False, after telling the teacher, when
// the document cannot be printed.
bool PrintRoster(const GridModel &table, const Session &session, Prompter &prompter,
                 printing::PrintTarget &target, int firstPage, int lastPage);
TablePrintJob rosterPrintJob(const Session &session);
// The heading of a roster page: "2026年度　第１学年　２組　担任 田中 修".
QString RosterPageHeading(const Session &session, int classNo);
