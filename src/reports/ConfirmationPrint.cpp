#include "reports/ConfirmationPrint.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"
#include "reports/ByteWidthText.h"
#include "scores/GridModel.h"
#include "scores/ScoreCells.h"

#include <array>
#include <cmath>

namespace {

using printing::DrawingSurface;

constexpr std::array<double, scorecells::ColumnCount> ColumnX{5,  12, 20,  50,  60,  70,
                                                              80, 90, 100, 110, 120, 130};
constexpr double FirstLine = 15;
constexpr double LinePitch = 4.5;

int toPixels(double mm, int dpi)
{
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

struct Units
{
    int dpiX;
    int dpiY;
    int x(double mm) const { return toPixels(mm, dpiX); }
    int y(double mm) const { return toPixels(mm, dpiY); }
};

printing::FontSpec gothic(bool bold)
{
    return printing::FontSpec{QStringLiteral("ＭＳ ゴシック"), 10, 0, bold};
}

void drawHeading(DrawingSurface &surface, const Units &units, const GridModel &grid)
{
    surface.setFont(gothic(true));
    const int y = units.y(FirstLine - LinePitch);
    for (int c = 0; c < scorecells::ColumnCount; ++c)
        surface.drawText({units.x(ColumnX[static_cast<size_t>(c)]), y}, grid.cell(c, 0));
    surface.setPen(printing::PenSpec{2});
    const int ruleY = units.y(FirstLine - 0.5);
    surface.drawLine({units.x(ColumnX.front()), ruleY}, {units.x(ColumnX.back() + 10), ruleY});
}

void drawRow(DrawingSurface &surface, const Units &units, const GridModel &grid, int row, int line)
{
    const int y = units.y(FirstLine + LinePitch * line);
    for (int c = 0; c < scorecells::ColumnCount; ++c) {
        const QString &text = grid.cell(c, row);
        const bool score = c >= scorecells::FirstSubjectColumn;
        surface.drawText({units.x(ColumnX[static_cast<size_t>(c)]), y},
                         score ? RightAlignBytes(text, 4) : text);
    }
}

} // namespace

GridModel ConfirmationGridFromSheet(const Session &session, bool hidden)
{
    GridModel grid;
    const int rows = std::min<int>(session.ClassCount[session.EditGrade] * session.ClassMax,
                                   static_cast<int>(session.Students.size()) - 1);
    grid.setSize(scorecells::ColumnCount, std::max(0, rows) + 1);
    for (int c = 0; c < scorecells::ColumnCount; ++c)
        grid.setCell(c, 0, scorecells::columnTitles()[c]);
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    for (int row = 1; row <= rows; ++row) {
        const StudentRecord &student = session.Students[static_cast<size_t>(row)];
        const int number = student.ClassNo[session.EditGrade];
        grid.setCell(scorecells::NumberColumn, row,
                     number > 0 ? QString::number(number) : QString());
        grid.setCell(scorecells::SexColumn, row, scorecells::sexMark(student.Sex));
        grid.setCell(scorecells::NameColumn, row, cp932::toDisplay(student.Name.toByteArray()));
        if (hidden || !student.inUse())
            continue;
        for (int s = 1; s <= sheet::Subjects; ++s)
            grid.setCell(scorecells::columnOfSubject(s), row,
                         scorecells::textOfScore(student.Score[test][static_cast<size_t>(s)]));
    }
    return grid;
}

bool PrintConfirmation(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                       const GridModel &grid, const std::vector<int> &classes)
{
    printing::PageSetup setup = target.pageSetup();
    setup.paper = QPageSize::JisB5;
    setup.orientation = QPageLayout::Portrait;
    target.setPageSetup(setup);

    ClassReportJob job;
    job.title = QStringLiteral("カルテン 素点CheckPrint");
    job.drawPage = [&session, &grid](DrawingSurface &surface, int classNo) {
        const Units units{surface.dpiX(), surface.dpiY()};
        drawHeading(surface, units, grid);
        surface.setFont(gothic(false));
        for (int line = 0; line < session.ClassMax; ++line) {
            const int row = (classNo - 1) * session.ClassMax + line + 1;
            if (row < grid.rowCount())
                drawRow(surface, units, grid, row, line);
        }
    };
    return PrintClassPages(target, prompter, job, classes);
}
