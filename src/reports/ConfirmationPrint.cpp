/*
 * Prints the score entry grid's texts class by class. PrintConfirmation switches the target to B5
 * portrait and hands PrintClassPages a page drawer that writes the title and headings, then that
 * class's block of rows. Row 0 of the rows supplies the headings, and the slots of class c follow
 * from row (c − 1) × ClassMax + 1 onward. Every position is given in mm and turned into device
 * pixels with the surface's resolution.
 */
#include "reports/ConfirmationPrint.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"
#include "reports/ByteWidthText.h"

#include <array>
#include <cmath>

namespace {

using printing::DrawingSurface;

constexpr int Columns = 12;
constexpr int FirstScoreColumn = 3;
// Left edge in mm of each of the twelve columns; columns from FirstScoreColumn on hold the nine
// scores.
constexpr std::array<double, Columns> ColumnX{5, 12, 20, 50, 60, 70, 80, 90, 100, 110, 120, 130};
constexpr double TitleLine = 5;
constexpr double FirstLine = 15;
constexpr double LinePitch = 4.5;

int toPixels(double mm, int dpi)
{
    // Rounds to the nearest pixel: 5 mm at 600 dpi is 118.1, giving 118.
    return static_cast<int>(std::lround(mm * dpi / 25.4));
}

struct Units
{
    int dpiX;
    int dpiY;
    int x(double mm) const { return toPixels(mm, dpiX); }
    int y(double mm) const { return toPixels(mm, dpiY); }
};

printing::FontSpec gothic(bool bold, double points = 10)
{
    return printing::FontSpec{QStringLiteral("ＭＳ ゴシック"), points, 0, bold};
}

QString cellOf(const ConfirmationRows &rows, size_t row, int column)
{
    // Rows past the end, and columns past a row's length, come back empty, so short data prints
    // blanks instead of failing.
    return row < rows.size() ? rows[row].value(column) : QString();
}

// "2026年度　第１学年　２組　担任 田中 修　　１学期 中間": above the headings, where
// nothing else is printed.
QString titleOf(const Session &session, int classNo)
{
    // Clamped so the teacher and test name lookups stay inside their arrays even for a stray grade
    // or test number.
    const auto grade = static_cast<size_t>(std::clamp<int>(session.EditGrade, 1, 3));
    const auto test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    const QString teacher =
        classNo >= 1 && classNo <= MaxClasses
            ? cp932::toDisplay(session.TeacherName[grade][static_cast<size_t>(classNo)]).trimmed()
            : QString();
    QString title = QString::number(session.EditYear) + QStringLiteral("年度　第") +
                    FullWidthDigits(static_cast<int>(grade)) + QStringLiteral("学年　") +
                    FullWidthDigits(classNo) + QStringLiteral("組");
    if (!teacher.isEmpty())
        title += QStringLiteral("　担任 ") + teacher;
    return title + QStringLiteral("　　") + cp932::toDisplay(session.TestName[test]).trimmed() +
           QStringLiteral("　素点確認");
}

void drawHeading(DrawingSurface &surface, const Units &units, const Session &session,
                 const ConfirmationRows &rows, int classNo)
{
    surface.setFont(gothic(false));
    surface.drawText({units.x(ColumnX.front()), units.y(TitleLine)}, titleOf(session, classNo));
    // A point smaller than the rows, so neighbouring headings ("番号", "性") keep a gap.
    surface.setFont(gothic(true, 9));
    // The headings sit one pitch above the first line, at 10.5 mm, and the rule at 14.5 mm runs
    // from 5 mm to 140 mm.
    const int y = units.y(FirstLine - LinePitch);
    for (int c = 0; c < Columns; ++c)
        surface.drawText({units.x(ColumnX[static_cast<size_t>(c)]), y}, cellOf(rows, 0, c));
    surface.setPen(printing::PenSpec{2});
    const int ruleY = units.y(FirstLine - 0.5);
    surface.drawLine({units.x(ColumnX.front()), ruleY}, {units.x(ColumnX.back() + 10), ruleY});
}

void drawRow(DrawingSurface &surface, const Units &units, const ConfirmationRows &rows, size_t row,
             int line)
{
    const int y = units.y(FirstLine + LinePitch * line);
    for (int c = 0; c < Columns; ++c) {
        const QString text = cellOf(rows, row, c);
        surface.drawText({units.x(ColumnX[static_cast<size_t>(c)]), y},
                         c >= FirstScoreColumn ? RightAlignBytes(text, 4) : text);
    }
}

} // namespace

bool PrintConfirmation(printing::PrintTarget &target, Prompter &prompter, const Session &session,
                       const ConfirmationRows &rows, const std::vector<int> &classes)
{
    // The B5 portrait setup stays on the target after printing.
    printing::PageSetup setup = target.pageSetup();
    setup.paper = QPageSize::JisB5;
    setup.orientation = QPageLayout::Portrait;
    target.setPageSetup(setup);

    ClassReportJob job;
    job.title = QStringLiteral("カルテン 素点CheckPrint");
    job.drawPage = [&session, &rows](DrawingSurface &surface, int classNo) {
        const Units units{surface.dpiX(), surface.dpiY()};
        drawHeading(surface, units, session, rows, classNo);
        surface.setFont(gothic(false));
        for (int line = 0; line < session.ClassMax; ++line) {
            const auto row = static_cast<size_t>((classNo - 1) * session.ClassMax + line + 1);
            if (row < rows.size())
                drawRow(surface, units, rows, row, line);
        }
    };
    return PrintClassPages(target, prompter, job, classes);
}
