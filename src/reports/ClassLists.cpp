/*
 * Prints the 成績一覧表 and the 偏差値一覧表, one page per class. Each list fills a ClassList with its texts,
 * its last column and its row drawer. printClassList turns that into a ClassReportJob whose
 * drawPage draws the title, the headings, a rule and the class body, and hands the job to
 * PrintClassPages. Body rows are drawn by DrawGradeListRow or DrawDeviationRow. Both first call
 * DrawNumberAndName, which draws the class number even for an excluded student and then stops that
 * row.
 */
#include "reports/ClassLists.h"
#include "calc/Statistics.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"
#include "reports/PageModel.h"

namespace {

using printing::DrawingSurface;
using printing::FontSpec;

// Student k of a class is drawn on row HeadingRow + k. The grade list's two-line headings take
// rows 2 and 3.
const int HeadingRow = 3;

FontSpec headingFont()
{
    return FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 0, true};
}

FontSpec bodyFont(double points)
{
    return FontSpec{QStringLiteral("ＭＳ 明朝"), points};
}

const StudentRecord *studentAt(const Session &session, int slot)
{
    // Slot 0 is never a student; slots run from 1 to one less than the size of Students.
    if (slot < 1 || slot >= static_cast<int>(session.Students.size()))
        return nullptr;
    return &session.Students[static_cast<size_t>(slot)];
}

int currentTest(const Session &session)
{
    // A TestNo outside 1 to sheet::Tests is pulled back into range; for example, 0 reads test 1.
    return std::clamp(session.TestNo, 1, sheet::Tests);
}

} // namespace

bool DrawNumberAndName(DrawingSurface &surface, const PageUnits &units, const Session &session,
                       int slot, int row)
{
    // The caller must pass a slot for which studentAt returns a record; both row drawers check
    // this first.
    const StudentRecord &student = *studentAt(session, slot);
    const int y = units.rowTop(row);
    surface.setFont(bodyFont(10));
    surface.drawText({units.column(listcolumn::Number), y},
                     RightAlign4(student.ClassNo.at(session.EditGrade)));
    if (IsStudentExcluded(session, slot))
        return false;
    surface.setFont(bodyFont(9));
    surface.drawText({units.column(listcolumn::Name), y},
                     cp932::toDisplay(student.Name.toByteArray()));
    // Resets the font to size 10 for the numbers drawn after the name.
    surface.setFont(bodyFont(10));
    return true;
}

namespace {

void drawSubjectValues(DrawingSurface &surface, const PageUnits &units, int row,
                       const std::array<std::int16_t, sheet::Subjects + 1> &values)
{
    const int y = units.rowTop(row);
    // values[0] is not used: subject s goes to column FirstSubject + s - 1.
    for (int s = 1; s <= sheet::Subjects; ++s)
        surface.drawText({units.column(listcolumn::FirstSubject + s - 1), y}, ScoreCell(values[s]));
}

// What sets the two lists apart; their pages are laid out alike otherwise.
struct ClassList
{
    // Holds the differences between the two lists. The comments on the three strings say where
    // each text appears.
    QString title;   // the print job
    QString status;  // while it prints
    QString caption; // at the top of each page
    // Chooses the two-line headings with the total columns, instead of the subject headings alone.
    bool withTotals = false;
    // Rules are drawn across the columns up to this one.
    int lastColumn = listcolumn::LastSubject;
    RowDrawer drawRow = nullptr;
};

bool printClassList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    const std::vector<int> &classes, const ClassList &list)
{
    ClassReportJob job;
    job.title = list.title;
    job.status = list.status;
    // Captures by reference, which is valid because PrintClassPages finishes drawing before this
    // function returns.
    job.drawPage = [&session, &list](DrawingSurface &surface, int classNo) {
        const PageUnits units = classListUnits(surface);
        DrawListTitle(surface, units, session, classNo, list.caption);
        if (list.withTotals) {
            DrawGradeListHeadings(surface, units, HeadingRow - 1);
        } else {
            // DrawGradeListHeadings sets this font itself; the subject headings alone need it set
            // here.
            surface.setFont(headingFont());
            DrawSubjectHeadings(surface, units, HeadingRow);
        }
        DrawRule(surface, units, HeadingRow, list.lastColumn, 3);
        DrawClassBody(surface, units, session, classNo, list.lastColumn, list.drawRow);
    };
    return PrintClassPages(target, prompter, job, classes);
}

} // namespace

void DrawListTitle(DrawingSurface &surface, const PageUnits &units, const Session &session,
                   int classNo, const QString &caption)
{
    surface.setFont(headingFont());
    surface.drawText({units.column(0), units.rowTop(0)},
                     ReportTitleLine(session, classNo, caption));
    // The rule under the title always spans every column, whichever list is printed.
    DrawRule(surface, units, 0, listcolumn::Last, 4);
}

void DrawSubjectHeadings(DrawingSurface &surface, const PageUnits &units, int row)
{
    static const char16_t *const captions[] = {u"国語", u"社会", u"数学", u"理科", u"英語",
                                               u"音楽", u"美術", u"保体", u"技家"};
    const int y = units.rowTop(row);
    for (int s = 0; s < sheet::Subjects; ++s)
        surface.drawText({units.column(listcolumn::FirstSubject + s), y},
                         QString::fromUtf16(captions[s]));
}

void DrawGradeListHeadings(DrawingSurface &surface, const PageUnits &units, int firstRow)
{
    static const char16_t *const totals[] = {u"三教科", u"五教科", u"全教科"};
    surface.setFont(headingFont());
    const int captionRow = firstRow + 1;
    for (int k = 0; k < sheet::Totals; ++k) {
        // Each total takes two columns, total then rank: k = 0 uses FirstTotal and FirstTotal + 1,
        // k = 1 starts at FirstTotal + 2.
        const int column = listcolumn::FirstTotal + 2 * k;
        // The total's name sits on the upper row over its pair of columns. 合計 and 順位 go on the row
        // below, beside the subject captions.
        surface.drawText({units.x(ListColumns[column] + 4), units.rowTop(firstRow)},
                         QString::fromUtf16(totals[k]));
        surface.drawText({units.column(column), units.rowTop(captionRow)}, QStringLiteral("合計"));
        surface.drawText({units.column(column + 1), units.rowTop(captionRow)},
                         QStringLiteral("順位"));
    }
    DrawSubjectHeadings(surface, units, captionRow);
}

void DrawClassBody(DrawingSurface &surface, const PageUnits &units, const Session &session,
                   int classNo, int lastColumn, RowDrawer drawRow)
{
    surface.setFont(bodyFont(10));
    for (int k = 1; k <= session.ClassMax; ++k) {
        // Example: with ClassMax 40, class 2 and k = 1 give slot 41.
        const int slot = (classNo - 1) * session.ClassMax + k;
        const StudentRecord *student = studentAt(session, slot);
        // An empty or unused slot leaves its row blank, and the rows below keep their places.
        if (student && student->inUse())
            drawRow(surface, units, session, slot, HeadingRow + k);
        // A rule after every fifth row, drawn even when that row is blank.
        if (k % 5 == 0)
            DrawRule(surface, units, HeadingRow + k, lastColumn, 2);
    }
}

QString ScoreCell(int value)
{
    if (value == sheet::NothingEntered)
        return NoneMark();
    if (value == sheet::Absent)
        return AbsentMark();
    return RightAlign4(value);
}

QString TotalCell(int total, int rank)
{
    // Only a total of 0 together with rank -1 shows the absent mark; a nonzero total with rank -1
    // still shows its number.
    if (total == 0 && rank == -1)
        return AbsentMark();
    return RightAlign4(total);
}

QString RankCell(int rank)
{
    return rank == -1 ? AbsentMark() : RightAlign4(rank);
}

void DrawGradeListRow(DrawingSurface &surface, const PageUnits &units, const Session &session,
                      int slot, int row)
{
    if (!studentAt(session, slot) || !DrawNumberAndName(surface, units, session, slot, row))
        return;
    const StudentRecord &student = *studentAt(session, slot);
    // The subject scores of the current test, clamped by currentTest.
    drawSubjectValues(surface, units, row, student.Score[currentTest(session)]);
    const int y = units.rowTop(row);
    for (int k = 1; k <= sheet::Totals; ++k) {
        const int column = listcolumn::FirstTotal + 2 * (k - 1);
        // Totals and ranks are read from index 1 through sheet::Totals, so index 0 is skipped.
        surface.drawText({units.column(column), y},
                         TotalCell(student.total[k], student.totalRank[k]));
        surface.drawText({units.column(column + 1), y}, RankCell(student.totalRank[k]));
    }
}

void DrawDeviationRow(DrawingSurface &surface, const PageUnits &units, const Session &session,
                      int slot, int row)
{
    if (!studentAt(session, slot) || !DrawNumberAndName(surface, units, session, slot, row))
        return;
    // Deviations use the same subject columns and cell marks as scores.
    drawSubjectValues(surface, units, row, studentAt(session, slot)->deviation);
}

bool PrintGradeList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    const std::vector<int> &classes)
{
    ClassList list;
    list.title = QStringLiteral("成績一覧表");
    list.status = QStringLiteral("　成績一覧表を印刷しています。");
    list.caption = QStringLiteral("成績一覧表　　　（欠席は、＊ です）");
    list.withTotals = true;
    // Rules span the total columns as well.
    list.lastColumn = listcolumn::Last;
    list.drawRow = DrawGradeListRow;
    return printClassList(session, prompter, target, classes, list);
}

bool PrintDeviationList(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                        const std::vector<int> &classes)
{
    ClassList list;
    list.title = QStringLiteral("偏差値一覧表");
    list.status = QStringLiteral("　偏差値一覧表を印刷しています。");
    list.caption = QStringLiteral("偏差値一覧表　　（欠席は、＊ です）");
    list.withTotals = false;
    // Only subject columns, so rules stop after the last subject.
    list.lastColumn = listcolumn::LastSubject;
    list.drawRow = DrawDeviationRow;
    return printClassList(session, prompter, target, classes, list);
}
