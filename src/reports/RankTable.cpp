#include "reports/RankTable.h"
#include "calc/Statistics.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"
#include "reports/ClassLists.h"
#include "reports/ClassReport.h"
#include "reports/PageModel.h"

namespace {

using printing::DrawingSurface;
using printing::FontSpec;

constexpr int LastRowOfPage = 63;
constexpr int FooterRow = 65;
constexpr int TitleRuleColumn = 7; // the title's rule ends at 104 mm

FontSpec headingFont()
{
    return FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 0, true};
}

PageUnits rankTableUnits(const DrawingSurface &surface)
{
    return PageUnits(surface.dpiX(), surface.dpiY(), 10.0, 4.0);
}

QString titleText(const Session &session, int basis)
{
    const QString testName = (session.TestNo >= 1 && session.TestNo <= sheet::Tests)
                                 ? cp932::toDisplay(session.TestName[session.TestNo])
                                 : QString();
    return QStringLiteral("第") + FullWidthDigits(session.EditGrade) + QStringLiteral("学年　") +
           testName + QStringLiteral("テスト　　《　") + RankBasisLabel(basis) +
           QStringLiteral("順位表　》");
}

// The headings of the grade list from `firstRow` with the rule under them; returns
// the first row of the students.
int drawHeadings(DrawingSurface &surface, const PageUnits &units, int firstRow)
{
    DrawGradeListHeadings(surface, units, firstRow);
    DrawRule(surface, units, firstRow + 1, listcolumn::Last, 3);
    return firstRow + 2;
}

void drawFooter(DrawingSurface &surface, const PageUnits &units, int page)
{
    surface.setFont(headingFont());
    surface.drawText({units.column(8), units.rowTop(FooterRow)},
                     QStringLiteral("－ ") + FullWidthDigits(page) + QStringLiteral(" －"));
}

// The students the table prints, in rank order, and how many of them lead with a
// rank (the rest follow without one).
struct PrintOrder
{
    std::vector<int> students;
    size_t ranked = 0;
};

PrintOrder printOrder(const Session &session, int total)
{
    PrintOrder order;
    for (int slot : RankOrderedSlots(session, total)) {
        if (IsStudentExcluded(session, slot))
            continue;
        order.students.push_back(slot);
        if (session.Students[static_cast<size_t>(slot)].totalRank[total] >= 1)
            ++order.ranked;
    }
    return order;
}

// The ranked students take positions 1 .. n of the order and the unranked ones follow
// from the last slot number on. A multiple of five among the empty positions between
// them rules off the ranked students under the last of them.
bool emptyFifthPositionFollows(const Session &session, size_t lastRanked)
{
    const size_t nextFifth = (lastRanked / 5 + 1) * 5;
    return lastRanked % 5 != 0 && nextFifth < static_cast<size_t>(session.slotCount());
}

void drawPages(printing::PrintTarget &target, const Session &session, int basis)
{
    // Each page takes the target's surface anew: a page outside a print's range, or
    // after 中止, is drawn somewhere else than the page before it.
    DrawingSurface *surface = &target.surface();
    PageUnits units = rankTableUnits(*surface);
    surface->setFont(headingFont());
    surface->drawText({units.column(0), units.rowTop(0)}, titleText(session, basis));
    DrawRule(*surface, units, 0, TitleRuleColumn, 4);
    int row = drawHeadings(*surface, units, 2);
    int page = 1;

    const PrintOrder order = printOrder(session, RankBasisTotal(basis));
    for (size_t i = 0; i < order.students.size(); ++i) {
        // A page is begun only for a student to print, so a full last page is not
        // followed by one holding nothing but headings.
        if (row > LastRowOfPage) {
            drawFooter(*surface, units, page);
            target.newPage();
            surface = &target.surface();
            units = rankTableUnits(*surface);
            ++page;
            row = drawHeadings(*surface, units, 0);
        }
        DrawGradeListRow(*surface, units, session, order.students[i], row);
        const size_t position = i + 1;
        // A rule under every fifth rank; the students without a rank follow unruled,
        // and the foot of a page needs none.
        if (row < LastRowOfPage &&
            ((position % 5 == 0 && position <= order.ranked) ||
             (position == order.ranked && emptyFifthPositionFollows(session, position))))
            DrawRule(*surface, units, row, listcolumn::Last, 2);
        ++row;
    }
    drawFooter(*surface, units, page);
}

} // namespace

int RankBasisTotal(int basis)
{
    return basis == 3 ? 1 : basis == 5 ? 2 : 3;
}

QString RankBasisLabel(int basis)
{
    static const char16_t *const labels[] = {u"三教科", u"五教科", u"全教科"};
    return QString::fromUtf16(labels[RankBasisTotal(basis) - 1]);
}

bool PrintRankTable(const Session &session, Prompter &prompter, printing::PrintTarget &target,
                    int basis)
{
    return PrintDocument(target, prompter, QStringLiteral("順位表　印刷"),
                         QStringLiteral("　順位表を印刷しています。"),
                         [&] { drawPages(target, session, basis); });
}
