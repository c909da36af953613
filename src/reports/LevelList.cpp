/*
 * Prints the relative-level list, one page per chosen class. PrintLevelList gives PrintClassPages
 * a job whose drawPage draws the title, the heading row and the class body. DrawClassBody calls
 * drawLevelRow for each row, which prints every subject's and total's level through LevelCell.
 */
#include "reports/LevelList.h"
#include "calc/Statistics.h"
#include "printing/DrawingSurface.h"
#include "reports/ClassLists.h"
#include "reports/PageModel.h"

namespace {

using printing::DrawingSurface;

constexpr int HeadingRow = 3;
constexpr int LastColumn = 13; // 全計; the rules end at 167 mm

void drawHeadings(DrawingSurface &surface, const PageUnits &units)
{
    static const char16_t *const totals[] = {u"三計", u"五計", u"全計"};
    surface.setFont(printing::FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 0, true});
    DrawSubjectHeadings(surface, units, HeadingRow);
    // Unlike the listcolumn layout, the three totals sit in consecutive columns 11..13, since this
    // list has no rank columns. LastColumn 13 ends the rule 10 mm past 157 mm.
    for (int k = 0; k < sheet::Totals; ++k)
        surface.drawText({units.column(listcolumn::FirstTotal + k), units.rowTop(HeadingRow)},
                         QString::fromUtf16(totals[k]));
    DrawRule(surface, units, HeadingRow, LastColumn, 3);
}

void drawLevelRow(DrawingSurface &surface, const PageUnits &units, const Session &session, int slot,
                  int row)
{
    // When DrawNumberAndName returns false, the row gets no level cells.
    if (!DrawNumberAndName(surface, units, session, slot, row))
        return;
    const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
    const int y = units.rowTop(row);
    for (int s = 1; s <= sheet::Subjects; ++s)
        surface.drawText({units.column(listcolumn::FirstSubject + s - 1), y},
                         LevelCell(student.subjectRank[s], student.subjectLevel[s]));
    for (int k = 1; k <= sheet::Totals; ++k)
        surface.drawText({units.column(listcolumn::FirstTotal + k - 1), y},
                         LevelCell(student.totalRank[k], student.totalLevel[k]));
}

} // namespace

QString LevelCell(int rank, char level)
{
    // The excluded rank is checked first, then absence; only other ranks print the letter, and a
    // zero letter gives four blanks.
    if (rank == stats::ExcludedRank)
        return NoneMark();
    if (rank == sheet::Absent)
        return AbsentMark();
    return RightAlign4(level == 0 ? QString() : QString(QLatin1Char(level)));
}

bool PrintLevelList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    const std::vector<int> &classes)
{
    ClassReportJob job;
    job.title = QStringLiteral("階級一覧表");
    job.status = QStringLiteral("　階級一覧表を印刷しています。");
    job.drawPage = [&session](DrawingSurface &surface, int classNo) {
        // The units are rebuilt from each page's surface, so they follow that surface's
        // resolution.
        const PageUnits units = classListUnits(surface);
        DrawListTitle(surface, units, session, classNo,
                      QStringLiteral("相対階級値一覧表　（欠席は、＊ です）"));
        drawHeadings(surface, units);
        DrawClassBody(surface, units, session, classNo, LastColumn, drawLevelRow);
    };
    return PrintClassPages(target, prompter, job, classes);
}
