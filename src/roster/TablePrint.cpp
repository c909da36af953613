/*
 * Prints a grid as pages that each hold a fixed number of rows below the repeated title rows.
 * tablePageScale turns the grid's screen pixel sizes into printer pixels by measuring a full-width
 * square in the table font. It then shrinks both axes together until the table fits inside the
 * margins. PagePainter draws the cell texts and rules through that scale. PrintRoster prints one
 * class per page and adds a heading with year, grade, class and teacher.
 */
#include "roster/TablePrint.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "printing/DrawingSurface.h"
#include "reports/ClassReport.h"
#include "scores/GridModel.h"

#include <cmath>

namespace {

using printing::DrawingSurface;

// The table font on the printer, sized as on a 96-dpi screen.
printing::FontSpec tableFont(const TablePrintJob &job, int pixelHeight = 0)
{
    printing::FontSpec font;
    font.name = job.fontName;
    // Converts screen pixels at 96 dpi to points: 16 pixels give 12 points.
    font.pointSize = job.fontPixels * 72.0 / 96.0;
    font.pixelHeight = pixelHeight;
    return font;
}

int tableWidth(const GridModel &table)
{
    // Counts a grid line before each column and one after the last: widths 35, 27, 125 and 125
    // with 1-pixel lines give 317.
    int width = table.gridLineWidth();
    for (int c = 0; c < table.columnCount(); ++c)
        width += table.columnWidth(c) + table.gridLineWidth();
    return width;
}

int rowPitch(const GridModel &table)
{
    // Every row is taken to be as tall as row 1.
    return table.rowHeight(1) + table.gridLineWidth();
}

int pageTableHeight(const GridModel &table, const TablePrintJob &job)
{
    return (job.rowsPerPage + table.fixedRows()) * rowPitch(table) + table.gridLineWidth();
}

int mmToPixels(double mm, int dpi)
{
    // 10 mm at 600 dpi is 236.2, which rounds to 236.
    return int(std::lround(mm * dpi / 25.4));
}

} // namespace

TablePageScale tablePageScale(DrawingSurface &surface, const GridModel &table,
                              const TablePrintJob &job)
{
    TablePageScale scale;
    scale.left = mmToPixels(10, surface.dpiX());
    scale.top = mmToPixels(15, surface.dpiY());
    // The full-width square is as wide as the font is high on screen.
    surface.setFont(tableFont(job));
    const int printed = std::max(surface.textExtent(QStringLiteral("□")).width(), 1);
    // Screen-to-printer factor: a square 100 printer pixels wide in a 16-pixel font gives 6.25,
    // and y follows the dpi ratio so cells keep their shape.
    scale.x = double(printed) / job.fontPixels;
    scale.y = scale.x * surface.dpiY() / surface.dpiX();
    const QSize page = surface.pageSize();
    const double printableWidth = page.width() - 2 * scale.left;
    const double printableHeight = page.height() - 2 * scale.top;
    const double width = tableWidth(table) * scale.x;
    // Width is fitted first, then height on the already reduced scale; each step shrinks x and y
    // by the same factor, and a table that already fits is never enlarged.
    if (width > printableWidth && width > 0) {
        scale.x *= printableWidth / width;
        scale.y *= printableWidth / width;
    }
    const double height = pageTableHeight(table, job) * scale.y;
    if (height > printableHeight && height > 0) {
        scale.x *= printableHeight / height;
        scale.y *= printableHeight / height;
    }
    return scale;
}

namespace {

struct PagePainter
{
    DrawingSurface &surface;
    const GridModel &table;
    const TablePrintJob &job;
    TablePageScale scale;

    int x(double screen) const { return scale.left + int(std::lround(screen * scale.x)); }
    int y(double screen) const { return scale.top + int(std::lround(screen * scale.y)); }

    void cellText(const QString &text, int column, int top, QChar align) const
    {
        if (text.isEmpty())
            return;
        int left = table.gridLineWidth();
        for (int c = 0; c < column; ++c)
            left += table.columnWidth(c) + table.gridLineWidth();
        const int width = table.columnWidth(column);
        const double indent = 5;
        // Text sits 5 screen pixels in from the left edge when left-aligned, and from the right
        // edge when right-aligned.
        double at = left + indent;
        // Only a centred or right-aligned text needs its width: the text is shaped
        // again to be drawn.
        if (align != u'<') {
            // The measured width is in printer pixels; dividing by scale.x brings it back to
            // screen pixels, like the column positions.
            const double textWidth = surface.textExtent(text).width() / scale.x;
            at = align == u'V' ? left + (width - textWidth) / 2 : left + width - indent - textWidth;
        }
        // Centres the font height in the row: a 20-pixel row and a 16-pixel font put the text 2
        // pixels below the row top.
        const double textTop = top + (table.rowHeight(1) - job.fontPixels) / 2.0;
        surface.drawText({x(at), y(textTop)}, text);
    }

    void row(int tableRow, int pageRow, bool title) const
    {
        const int top = pageRow * rowPitch(table) + table.gridLineWidth();
        for (int c = 0; c < table.columnCount(); ++c) {
            const QChar align =
                title || c >= job.alignment.size() ? QChar(title ? u'V' : u'>') : job.alignment[c];
            cellText(table.cell(c, tableRow), c, top, align);
        }
    }

    void line(double x1, double y1, double x2, double y2, int pen) const
    {
        surface.setPen(printing::PenSpec{pen});
        surface.drawLine({x(x1), y(y1)}, {x(x2), y(y2)});
    }

    void gridLines(int rows) const
    {
        const int width = tableWidth(table);
        const int height = rows * rowPitch(table);
        int at = 0;
        for (int c = 0; c <= table.columnCount(); ++c) {
            line(at, 0, at, height, 2);
            if (c < table.columnCount())
                at += table.columnWidth(c) + table.gridLineWidth();
        }
        for (int r = 1; r < rows; ++r) {
            const int y0 = r * rowPitch(table);
            if (r == table.fixedRows()) {
                line(0, y0, width, y0, 1);
                line(0, y0 - 5, width, y0 - 5, 1);
            } else {
                line(0, y0, width, y0, 2);
            }
        }
        line(0, 0, width, 0, 5);
        line(0, height, width, height, 5);
    }
};

} // namespace

void drawTablePage(DrawingSurface &surface, const GridModel &table, const TablePrintJob &job,
                   int page)
{
    // Computing the scale sets the unscaled table font, and the headers set their own, so the
    // scaled table font is set only after both.
    const PagePainter painter{surface, table, job, tablePageScale(surface, table, job)};
    if (!job.leftHeader.isEmpty() || !job.rightHeader.isEmpty()) {
        printing::FontSpec header;
        header.name = job.fontName;
        header.pointSize = 12;
        surface.setFont(header);
        surface.drawText({0, 0}, job.leftHeader);
        const int rightWidth = surface.textExtent(job.rightHeader).width();
        surface.drawText({surface.pageSize().width() - rightWidth, 0}, job.rightHeader);
    }
    surface.setFont(
        tableFont(job, std::max(1, int(std::lround(job.fontPixels * painter.scale.y)))));
    const int titleRows = table.fixedRows();
    for (int r = 0; r < titleRows; ++r)
        painter.row(r, r, true);
    // Each page starts rowsPerPage rows further down: with one title row and 40 rows a page, page
    // 2 shows grid rows 41 to 80.
    const int first = titleRows + (page - 1) * job.rowsPerPage;
    for (int i = 0; i < job.rowsPerPage && first + i < table.rowCount(); ++i)
        painter.row(first + i, titleRows + i, false);
    // The rules cover the full rowsPerPage even when the last page has fewer rows, so its empty
    // rows are still ruled.
    painter.gridLines(titleRows + job.rowsPerPage);
}

QString RosterPageHeading(const Session &session, int classNo)
{
    // Grade is clamped to 1..3 before it indexes the teacher names; a class outside 1..MaxClasses
    // gets no teacher part.
    const int grade = std::clamp<int>(session.EditGrade, 1, 3);
    QString heading = QString::number(session.EditYear) + QStringLiteral("年度　第") +
                      FullWidthDigits(grade) + QStringLiteral("学年　") + FullWidthDigits(classNo) +
                      QStringLiteral("組");
    const QString teacher =
        classNo >= 1 && classNo <= MaxClasses
            ? cp932::toDisplay(
                  session.TeacherName[static_cast<size_t>(grade)][static_cast<size_t>(classNo)])
                  .trimmed()
            : QString();
    if (!teacher.isEmpty())
        heading += QStringLiteral("　担任 ") + teacher;
    return heading;
}

TablePrintJob rosterPrintJob(const Session &session)
{
    TablePrintJob job;
    job.title = QStringLiteral("名簿印刷");
    job.alignment = QStringLiteral("VVV<");
    // One class per page: page p shows the p-th block of ClassMax rows, and its heading names
    // class p.
    job.rowsPerPage = session.ClassMax;
    return job;
}

bool PrintRoster(const GridModel &table, const Session &session, Prompter &prompter,
                 printing::PrintTarget &target, int firstPage, int lastPage)
{
    const TablePrintJob job = rosterPrintJob(session);
    std::vector<int> pages;
    const int classes = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    // Requested pages are clipped to the range from 1 to the grade's class count; a range outside
    // that leaves the page list empty.
    for (int p = std::max(firstPage, 1); p <= std::min(lastPage, classes); ++p)
        pages.push_back(p);
    ClassReportJob report;
    report.title = job.title;
    report.status = QStringLiteral("名簿を印刷しています");
    report.drawPage = [&](DrawingSurface &surface, int page) {
        drawTablePage(surface, table, job, page);
        // The heading sits in the top margin, above the table, where nothing else is.
        surface.setFont(printing::FontSpec{job.fontName, 11});
        surface.drawText({mmToPixels(10, surface.dpiX()), mmToPixels(8, surface.dpiY())},
                         RosterPageHeading(session, page));
    };
    return PrintClassPages(target, prompter, report, pages);
}
