/*
 * Paints the score grid's cells and its heading row. The delegate keeps state between cells:
 * beginPaint records which subjects are untested once per paint, cellFont keeps one CellFont until
 * the font changes, and canvas rebuilds its four colour sets (selected or not, fixed or not) only
 * when the palette's cache key changes. paint picks a drawing by column, and a score cell that
 * holds a first digit waiting for its second gets its own colours. The header view draws every
 * section with the fixed, unselected canvas, and puts magenta behind the subject columns while the
 * entry is locked.
 */
#include "scores/ui/ScoreGridDrawing.h"

#include "scores/GridDrawing.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"

#include <QPainter>

using namespace scorecells;

namespace {

const QColor Grey(128, 128, 128);
const QColor WaitingDigit(255, 255, 160);

// Fixed cells are disabled items in the view; they are still drawn in the active colours.
CellCanvas canvasOf(QPalette palette, bool selected, bool fixed)
{
    // The palette arrives by value, so switching its colour group here leaves the caller's palette
    // untouched.
    palette.setCurrentColorGroup(QPalette::Active);
    CellCanvas canvas;
    canvas.window = palette.color(QPalette::Base);
    canvas.windowText = palette.color(QPalette::Text);
    canvas.highlight = palette.color(QPalette::Highlight);
    if (selected) {
        canvas.brush = canvas.highlight;
        canvas.text = palette.color(QPalette::HighlightedText);
    } else if (fixed) {
        canvas.brush = palette.color(QPalette::Button);
        canvas.text = palette.color(QPalette::ButtonText);
    } else {
        canvas.brush = canvas.window;
        canvas.text = canvas.windowText;
    }
    return canvas;
}

// The mark must match one of the two characters exactly; anything else, an empty mark included,
// gives olive.
QColor nameColour(const QString &mark)
{
    if (mark == u"男")
        return Qt::blue;
    if (mark == u"女")
        return Qt::magenta;
    return olive();
}

} // namespace

ScoreCellDelegate::ScoreCellDelegate(const ScoreEntry &entry, QObject *parent)
    : QStyledItemDelegate(parent), m_entry(entry)
{}

bool ScoreCellDelegate::waitsForSecondDigit(const QModelIndex &index) const
{
    const GridModel &grid = m_entry.grid();
    // The grid model counts its fixed rows and the view does not, so fixedRows is added to the
    // view row. With one fixed row, view row 0 is grid row 1.
    return m_entry.pendingDigit() && index.column() == grid.currentColumn() &&
           index.row() + grid.fixedRows() == grid.currentRow();
}

void ScoreCellDelegate::beginPaint()
{
    // Slot 0 stays unused because subjects are numbered 1..Subjects.
    for (int subject = 1; subject <= sheet::Subjects; ++subject)
        m_untested[static_cast<size_t>(subject)] = m_entry.subjectUntested(subject);
}

const CellFont &ScoreCellDelegate::cellFont(const QFont &font) const
{
    // The CellFont is built again only when the font differs, so cells sharing a font share its
    // measured widths.
    if (!m_font || !(m_font->font() == font))
        m_font.emplace(font);
    return *m_font;
}

const CellCanvas &ScoreCellDelegate::canvas(const QPalette &palette, bool selected,
                                            bool fixed) const
{
    // The key starts at -1, so the first call always builds the four canvases.
    if (palette.cacheKey() != m_paletteKey) {
        m_paletteKey = palette.cacheKey();
        // Bit 0 of the slot means selected and bit 1 means fixed: a selected fixed cell uses slot
        // 3, a plain score cell slot 0.
        for (int i = 0; i < 4; ++i)
            m_canvases[static_cast<size_t>(i)] = canvasOf(palette, (i & 1) != 0, (i & 2) != 0);
    }
    return m_canvases[static_cast<size_t>((selected ? 1 : 0) | (fixed ? 2 : 0))];
}

void ScoreCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const int column = index.column();
    const bool selected = option.state & QStyle::State_Selected;
    // Every column before FirstSubjectColumn is drawn as a fixed cell.
    const CellCanvas &canvas = this->canvas(option.palette, selected, column < FirstSubjectColumn);
    const QString text = index.data().toString().trimmed();
    painter->save();
    painter->setFont(option.font);
    // The cells of one paint share the font, its metrics and the widths of its numbers.
    const CellFont &font = cellFont(painter->font());
    if (column == NumberColumn) {
        drawRightAligned(*painter, canvas, option.rect, text, canvas.window, font);
    } else if (column == SexColumn) {
        drawCentred(*painter, canvas, option.rect, text, font, canvas.windowText, canvas.window);
    } else if (column == NameColumn) {
        // The name's colour comes from the sex mark in the same row.
        const QString mark = index.siblingAtColumn(SexColumn).data().toString();
        drawCentred(*painter, canvas, option.rect, text, font, nameColour(mark), canvas.window);
    } else if (waitsForSecondDigit(index)) {
        // A first digit waiting for its second shows as such, so the teacher sees
        // that the next key completes this cell.
        CellCanvas waiting = canvas;
        waiting.brush = WaitingDigit;
        waiting.text = Qt::black;
        // The trailing underscore shows where the second digit will go, so a waiting "7" is drawn
        // as "7_".
        drawRightAligned(*painter, waiting, option.rect, text + u'_', waiting.window, font);
    } else {
        const int subject = subjectOfColumn(column);
        // A column that maps outside 1..Subjects never reads m_untested and keeps the window
        // colour.
        const bool untested =
            subject >= 1 && subject <= sheet::Subjects && m_untested[static_cast<size_t>(subject)];
        drawRightAligned(*painter, canvas, option.rect, text, untested ? Grey : canvas.window,
                         font);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The focus frame is shrunk by one pixel on the right and bottom so it stays inside the
        // cell.
        painter->setPen(QPen(canvas.windowText, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

ScoreHeaderView::ScoreHeaderView(const ScoreEntry &entry, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_entry(entry)
{}

void ScoreHeaderView::currentChanged(const QModelIndex &, const QModelIndex &) {}

void ScoreHeaderView::selectionChanged(const QItemSelection &, const QItemSelection &) {}

void ScoreHeaderView::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    const QPalette pal = palette();
    // Headings always use the fixed, unselected colours, whatever the view's selection.
    CellCanvas canvas = canvasOf(pal, false, true);
    const bool subject = logicalIndex >= FirstSubjectColumn && logicalIndex <= LastSubjectColumn;
    const QColor background =
        subject && m_entry.locked() ? QColor(Qt::magenta) : pal.color(QPalette::Button);
    const QString text =
        model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
    painter->save();
    painter->setFont(font());
    drawCentred(*painter, canvas, rect.adjusted(0, 0, -1, -1), text.trimmed(), QFont::Bold,
                pal.color(QPalette::WindowText), background);
    // The right and bottom edges are drawn by hand in the Mid colour and serve as the heading's
    // grid lines.
    painter->setPen(pal.color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->restore();
}
