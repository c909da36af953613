// The shared grid operations: clipboard format, paste rules, measures and the colour
// rules of the cell drawing.
#include "scores/GridHelpers.h"
#include "scores/GridDrawing.h"
#include "support/Printers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// 5 columns × 4 rows with one fixed row and column, every cell named by its place.
GridModel smallGrid()
{
    // Cell text is the column's letter followed by the row number: column 2, row 3 reads "c3".
    GridModel grid;
    grid.setSize(5, 4);
    grid.setFixed(1, 1);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
            grid.setCell(c, r, QStringLiteral("%1%2").arg(QChar(u'a' + c)).arg(r));
    return grid;
}

// Every cell of row r, fixed column 0 included, so a test also sees cells that must stay
// untouched.
QStringList row(const GridModel &grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid.columnCount(); ++c)
        cells << grid.cell(c, r);
    return cells;
}

} // namespace

TEST(GridHelpers, CopiesTheBlockWithTabsAndCrLfAfterEveryRow)
{
    GridModel grid = smallGrid();
    // Blanks d2 so the copy shows that an empty cell still takes its place between tabs:
    // "b2\tc2\t".
    grid.setCell(3, 2, QString());
    // The rectangle is left, top, right, bottom, both ends included: columns 1 to 3 and rows 1 to
    // 2 give b1 c1 d1 and b2 c2 d2.
    grid.setSelection({1, 1, 3, 2});
    // Cells are joined by tabs, and every row, the last included, ends in CR LF.
    EXPECT_EQ(selectionText(grid), QStringLiteral("b1\tc1\td1\r\nb2\tc2\t\r\n"));

    copySelection(grid);
    // copySelection puts exactly the text selectionText builds on the system clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), selectionText(grid));
}

TEST(GridHelpers, CutCopiesThenBlanksTheSelection)
{
    GridModel grid = smallGrid();
    grid.setSelection({2, 2, 3, 3});
    // Cut clears only the selected block (columns 2 to 3, rows 2 to 3); row 1 and the cells beside
    // the block keep their text.
    cutSelection(grid);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("c2\td2\r\nc3\td3\r\n"));
    EXPECT_EQ(row(grid, 2), (QStringList{u"a2"_qs, u"b2"_qs, {}, {}, u"e2"_qs}));
    EXPECT_EQ(row(grid, 1), (QStringList{u"a1"_qs, u"b1"_qs, u"c1"_qs, u"d1"_qs, u"e1"_qs}));
}

TEST(GridHelpers, PasteLineEnds)
{
    struct Case
    {
        const char *name;
        QString text;
        QStringList row1;
        QStringList row2;
    };
    const QStringList untouched1{u"a1"_qs, u"b1"_qs, u"c1"_qs, u"d1"_qs, u"e1"_qs};
    const QStringList untouched2{u"a2"_qs, u"b2"_qs, u"c2"_qs, u"d2"_qs, u"e2"_qs};
    // A lone CR ends a line as CR LF does; text after the last line end and a single word with no
    // line end are not pasted; fields past the last column are dropped, so six fields from column
    // 1 fill columns 1 to 4.
    const Case cases[] = {
        {"CR LF",
         u"1\t2\r\n3\t4\r\n"_qs,
         {u"a1"_qs, u"1"_qs, u"2"_qs, u"d1"_qs, u"e1"_qs},
         {u"a2"_qs, u"3"_qs, u"4"_qs, u"d2"_qs, u"e2"_qs}},
        {"CR alone",
         u"1\t2\r3\t4\r"_qs,
         {u"a1"_qs, u"1"_qs, u"2"_qs, u"d1"_qs, u"e1"_qs},
         {u"a2"_qs, u"3"_qs, u"4"_qs, u"d2"_qs, u"e2"_qs}},
        // The second LF opens the next line's first field.
        {"CR LF LF",
         u"1\t2\r\n\n3\t4\r\n"_qs,
         {u"a1"_qs, u"1"_qs, u"2"_qs, u"d1"_qs, u"e1"_qs},
         {u"a2"_qs, u"\n3"_qs, u"4"_qs, u"d2"_qs, u"e2"_qs}},
        {"text after the last CR",
         u"1\r\n2\t3"_qs,
         {u"a1"_qs, u"1"_qs, u"c1"_qs, u"d1"_qs, u"e1"_qs},
         untouched2},
        {"single word", u"word"_qs, untouched1, untouched2},
        {"wider than the grid",
         u"1\t2\t3\t4\t5\t6\r\n"_qs,
         {u"a1"_qs, u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs},
         untouched2},
    };
    for (const Case &c : cases) {
        GridModel grid = smallGrid();
        // The block starts at the selection's top-left cell, whatever its size.
        grid.setSelection({1, 1, 2, 3});
        pasteText(grid, c.text);
        EXPECT_EQ(row(grid, 1), c.row1) << c.name;
        EXPECT_EQ(row(grid, 2), c.row2) << c.name;
    }
}

TEST(GridHelpers, PasteStopsAtTheLastRow)
{
    GridModel grid = smallGrid();
    // The current cell is the bottom-right one: "y" has no column to go to and "z" no row, and the
    // grid does not grow to take them.
    grid.setCurrent(4, 3);
    pasteText(grid, u"x\ty\r\nz\r\n"_qs);
    EXPECT_EQ(grid.cell(4, 3), u"x"_qs);
    EXPECT_EQ(grid.rowCount(), 4);
}

// Copies columns 1 to 4 of rows 1 to 3 and pastes them at (1,1) of an empty grid of the same
// shape; the pasted block must match cell for cell.
TEST(GridHelpers, PasteThroughTheClipboardRoundTrips)
{
    GridModel source = smallGrid();
    source.setSelection({1, 1, 4, 3});
    copySelection(source);
    GridModel target;
    target.setSize(5, 4);
    target.setFixed(1, 1);
    target.setCurrent(1, 1);
    paste(target);
    for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 5; ++c)
            EXPECT_EQ(target.cell(c, r), source.cell(c, r));
}

TEST(GridHelpers, MeasuresAddLinesBorderAndScrollBar)
{
    GridModel grid;
    grid.setSize(3, 4);
    // Titles land in the fixed row 0 for columns and in column 0 for rows, as the next two checks
    // show.
    setColumnWidthsAndTitles(grid, {10, 20, 30}, {u"x"_qs, u"y"_qs, u"z"_qs});
    setRowHeightsAndTitles(grid, {18, 18, 18, 18}, {u"t"_qs, u"1"_qs, u"2"_qs, u"3"_qs});
    EXPECT_EQ(grid.cell(2, 0), u"z"_qs);
    EXPECT_EQ(grid.cell(0, 3), u"3"_qs);
    // Width 10 + 20 + 30 = 60, plus 4 (one more than the three columns) and 2; height 4 × 18 = 72
    // plus 5 (one more than the four rows) and 2. The scroll bar's 17 or 15 is added only when
    // both flags are true.
    EXPECT_EQ(gridWidth(grid, false, true, 17), 60 + 4 + 2);
    EXPECT_EQ(gridWidth(grid, true, true, 17), 60 + 4 + 2 + 17);
    EXPECT_EQ(gridWidth(grid, true, false, 17), 66);
    EXPECT_EQ(gridHeight(grid, true, true, 15), 72 + 5 + 2 + 15);
}

TEST(GridDrawing, RightAlignedKeepsOrMarksTheHighlight)
{
    // Two five-colour canvases that differ in their first two colours, the selected one dark blue
    // on white text.
    const CellCanvas selected{Qt::darkBlue, Qt::white, Qt::white, Qt::black, Qt::darkBlue};
    const CellCanvas plain{Qt::white, Qt::black, Qt::white, Qt::black, Qt::darkBlue};
    const QRect cell(100, 20, 32, 18);

    // The window colour leaves the grid's colours, so a selected cell stays highlighted.
    CellPaint how = rightAlignedPaint(selected, cell, 10, 12, Qt::white);
    EXPECT_EQ(how.background, QColor(Qt::darkBlue));
    EXPECT_EQ(how.text, QColor(Qt::white));
    // The text sits at the cell's right edge less its width and a 3-pixel margin: 100 + 32 − 10 −
    // 3 = 119; y is the top plus 3.
    EXPECT_EQ(how.x, 132 - 10 - 3);
    EXPECT_EQ(how.y, 20 + 3);

    how = rightAlignedPaint(selected, cell, 10, 12, Qt::gray);
    // A background other than the window colour on a selected cell is drawn olive, so the
    // selection still shows.
    EXPECT_EQ(how.background, olive());
    EXPECT_EQ(how.text, QColor(Qt::white));

    // On a cell that is not selected the given background is used as it is.
    how = rightAlignedPaint(plain, cell, 10, 12, Qt::gray);
    EXPECT_EQ(how.background, QColor(Qt::gray));
    EXPECT_EQ(how.text, QColor(Qt::black));
}

TEST(GridDrawing, CentredAndLeftAlignedPlaces)
{
    const CellCanvas plain{Qt::lightGray, Qt::black, Qt::white, Qt::black, Qt::darkBlue};
    const QRect cell(0, 0, 124, 18);
    CellPaint how = centredPaint(plain, cell, 24, 12, QFont::Bold, Qt::blue, Qt::white);
    // Centred: (124 − 24) / 2 = 50 from the cell's left edge.
    EXPECT_EQ(how.x, 50);
    EXPECT_EQ(how.background, QColor(Qt::lightGray)); // window colour: the brush stays
    EXPECT_EQ(how.text, QColor(Qt::blue));
    EXPECT_EQ(how.weight, QFont::Bold);
    how = centredPaint(plain, cell, 24, 12, QFont::Normal, Qt::black, Qt::magenta);
    // A background other than the window colour replaces the canvas brush.
    EXPECT_EQ(how.background, QColor(Qt::magenta));
    // Left aligned starts 3 pixels in from the cell's left edge.
    EXPECT_EQ(leftAlignedPaint(plain, cell, 12).x, 3);
}

namespace {

TEST(GridDrawing, TextWiderThanItsCellStaysInsideIt)
{
    QImage image(120, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The cell is 30 pixels wide, far narrower than thirteen digits or twelve bold W at 14 pixels.
    const QRect cell(60, 0, 30, 20);
    CellCanvas canvas{Qt::white, Qt::black, Qt::white, Qt::black, Qt::blue};
    {
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(14);
        painter.setFont(font);
        drawRightAligned(painter, canvas, cell, QStringLiteral("8888888888888"), Qt::white);
        drawCentred(painter, canvas, cell, QStringLiteral("WWWWWWWWWWWW"), QFont::Bold, Qt::black,
                    Qt::white);
    }
    bool inked = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool inside = cell.contains(x, y);
            const bool white = image.pixelColor(x, y) == QColor(Qt::white);
            if (!inside) {
                EXPECT_TRUE(white) << "ink outside the cell at " << x << "," << y;
            }
            // Requires some ink inside the cell, so the test cannot pass by drawing nothing at
            // all.
            inked = inked || (inside && !white);
        }
        // Stops after the first row with a failure instead of reporting every stray pixel.
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_TRUE(inked);
}

} // namespace

namespace {

// A view repaints what the grid announces: a keystroke must not repaint the screen.
TEST(GridModel, AnnouncesOnlyTheChangedBlock)
{
    GridModel grid;
    grid.setSize(12, 10);
    std::vector<GridRect> announced;
    grid.cellsChanged = [&](const GridRect &rect) { announced.push_back(rect); };

    // A write outside any GridUpdate is announced at once as a one-cell block.
    grid.setCell(4, 3, QStringLiteral("85"));
    {
        // Writes inside a GridUpdate are gathered and announced once, when it goes out of scope,
        // as the block that bounds them: (6,8) and (5,2) give {5,2,6,8}.
        const GridUpdate update(grid);
        grid.setCell(6, 8, QStringLiteral("1"));
        grid.setCell(5, 2, QStringLiteral("2"));
        // Column 40 lies outside the twelve columns, so this write does not widen the announced
        // block.
        grid.setCell(40, 2, QStringLiteral("outside"));
    }
    // A size change announces the whole new grid, {0,0,11,10} for 12 by 11.
    grid.setSize(12, 11);
    const std::vector<GridRect> expected{{4, 3, 4, 3}, {5, 2, 6, 8}, {0, 0, 11, 10}};
    EXPECT_EQ(announced, expected);
}

TEST(GridModel, RemembersWrittenCellsOnceInGridOrder)
{
    GridModel grid;
    grid.setSize(4, 3);
    grid.setCell(1, 1, QStringLiteral("before"));
    grid.rememberWrittenCells(true);
    // The write made before remembering started is not in the list.
    EXPECT_TRUE(grid.takeWrittenCells().empty()) << "writes before remembering started";

    grid.setCell(3, 2, QStringLiteral("a"));
    grid.setCell(2, 1, QStringLiteral("b"));
    grid.setCell(3, 2, QStringLiteral("c"));
    grid.setCell(0, 2, QStringLiteral("c")); // the same text is still a write
    // Pairs are column then row, listed row by row and each cell once: (3,2), written twice,
    // appears once and last.
    const std::vector<std::pair<int, int>> written{{2, 1}, {0, 2}, {3, 2}};
    EXPECT_EQ(grid.takeWrittenCells(), written);
    // takeWrittenCells empties the list, so a second call returns nothing.
    EXPECT_TRUE(grid.takeWrittenCells().empty());

    // After a size change every cell counts as written.
    grid.setSize(2, 2);
    EXPECT_EQ(grid.takeWrittenCells().size(), 4u);
    // More writes than cells: the list is the whole grid, not a longer list.
    for (int i = 0; i < 10; ++i)
        grid.setCell(1, 1, QString::number(i));
    EXPECT_EQ(grid.takeWrittenCells().size(), 4u);
}

// The score grid draws with a font made once per paint; it must ink exactly what the
// painter's own font inks.
TEST(GridDrawing, SharedCellFontDrawsTheSamePixels)
{
    // Draws the same three cells once with CellFont objects made up front and once letting each
    // call use the painter's font; the two images must be equal pixel for pixel.
    const auto draw = [](bool shared) {
        QImage image(200, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        CellCanvas canvas{Qt::white, Qt::black, Qt::white, Qt::black, Qt::blue};
        QPainter painter(&image);
        QFont font;
        font.setPixelSize(12);
        painter.setFont(font);
        const CellFont normal(painter.font());
        QFont boldFont = painter.font();
        boldFont.setWeight(QFont::Bold);
        const CellFont bold(boldFont);
        for (int round = 0; round < 2; ++round) { // the second round reads kept widths
            const QRect number(0, 0, 40, 20), name(40, 0, 100, 20), heading(140, 0, 60, 20);
            if (shared) {
                drawRightAligned(painter, canvas, number, QStringLiteral("85"), Qt::gray, normal);
                drawCentred(painter, canvas, name, QStringLiteral("山田　太郎"), normal, Qt::blue,
                            Qt::white);
                drawCentred(painter, canvas, heading, QStringLiteral("国語"), bold, Qt::black,
                            Qt::magenta);
            } else {
                drawRightAligned(painter, canvas, number, QStringLiteral("85"), Qt::gray);
                drawCentred(painter, canvas, name, QStringLiteral("山田　太郎"), QFont::Normal,
                            Qt::blue, Qt::white);
                drawCentred(painter, canvas, heading, QStringLiteral("国語"), QFont::Bold,
                            Qt::black, Qt::magenta);
            }
        }
        // Painting is ended before the image is returned and compared.
        painter.end();
        return image;
    };
    EXPECT_EQ(draw(true), draw(false));
}

} // namespace
