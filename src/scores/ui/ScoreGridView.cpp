/*
 * Shows the grid model in a table view and routes input to ScoreEntry. Navigation keys and keys
 * held with Ctrl, Alt or Meta go to QTableView, and every other key's text goes to the entry one
 * character at a time. Mouse events on the cells and on the header reach the entry too, and the
 * header's mouse events are consumed by an event filter. The view's selection and the model's one
 * rectangle are kept in step both ways: pushSelection copies the model into the selection model,
 * pullSelection copies it back, and m_syncing stops each from starting the other.
 */
#include "scores/ui/ScoreGridView.h"

#include "scores/GridHelpers.h"
#include "scores/ScoreCells.h"
#include "scores/ScoreEntry.h"
#include "scores/ui/GridTableModel.h"
#include "scores/ui/ScoreGridDrawing.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

namespace {

// Every key yields a value, unlisted keys becoming Other, so each release that is not a repeat
// reaches keyRelease.
std::optional<ScoreEntry::ReleasedKey> releasedKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
        return ScoreEntry::ReleasedKey::Up;
    case Qt::Key_Down:
        return ScoreEntry::ReleasedKey::Down;
    case Qt::Key_Left:
        return ScoreEntry::ReleasedKey::Left;
    case Qt::Key_Right:
        return ScoreEntry::ReleasedKey::Right;
    case Qt::Key_Backspace:
        return ScoreEntry::ReleasedKey::Backspace;
    case Qt::Key_Delete:
        return ScoreEntry::ReleasedKey::Delete;
    default:
        return ScoreEntry::ReleasedKey::Other;
    }
}

// These keys are left to QTableView's own cursor movement and are never typed into a cell.
bool isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        return false;
    }
}

} // namespace

ScoreGridView::ScoreGridView(ScoreEntry &entry, QWidget *parent)
    : QTableView(parent), m_entry(entry)
{
    setObjectName(QStringLiteral("scoreGrid"));
    m_model = new GridTableModel(entry.grid(), this);
    setModel(m_model);
    m_delegate = new ScoreCellDelegate(entry, this);
    setItemDelegate(m_delegate);
    setHorizontalHeader(new ScoreHeaderView(entry, this));
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(8);
    // Grid row 0 sets the header height, and row 1's height is used for every body row; each gets
    // one pixel more for its grid line.
    verticalHeader()->setDefaultSectionSize(entry.grid().rowHeight(1) + 1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(entry.grid().rowHeight(0) + 1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    // The filter lets headerMouse take the header's mouse events before the header handles them.
    horizontalHeader()->viewport()->installEventFilter(this);
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // No editor ever opens, so typed text only reaches cells through keyPressEvent.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showPopup(viewport()->mapToGlobal(pos)); });
    connect(horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showPopup(horizontalHeader()->mapToGlobal(pos)); });
    // The grid calls back whenever its selection changes; the destructor clears the callback so
    // the grid cannot call a deleted view.
    m_entry.grid().selectionChanged = [this] { pushSelection(); };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ScoreGridView::pullSelection);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ScoreGridView::pullSelection);
    // A reset clears the view's selection, so the model's selection is pushed again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ScoreGridView::pushSelection);
    applyColumnWidths();
}

ScoreGridView::~ScoreGridView()
{
    m_entry.grid().selectionChanged = nullptr;
}

void ScoreGridView::applyColumnWidths()
{
    const GridModel &grid = m_entry.grid();
    for (int c = 0; c < grid.columnCount(); ++c)
        horizontalHeader()->resizeSection(c, grid.columnWidth(c) + grid.gridLineWidth());
}

int ScoreGridView::neededWidth() const
{
    return gridWidth(m_entry.grid(), true, true, verticalScrollBar()->sizeHint().width());
}

void ScoreGridView::scrollRowToTop(int gridRow)
{
    scrollTo(m_model->index(m_model->viewRow(gridRow), scorecells::FirstSubjectColumn),
             QAbstractItemView::PositionAtTop);
}

void ScoreGridView::pushSelection()
{
    // setCurrentIndex and select emit the signals wired to pullSelection, and m_syncing keeps that
    // echo from writing back into the model.
    if (m_syncing || !selectionModel())
        return;
    m_syncing = true;
    const GridModel &grid = m_entry.grid();
    const GridRect s = grid.selection();
    const QModelIndex current =
        m_model->index(m_model->viewRow(grid.currentRow()), grid.currentColumn());
    // NoUpdate moves only the current cell, so the block selected next is the whole selection.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    const QItemSelection block(m_model->index(m_model->viewRow(s.top), s.left),
                               m_model->index(m_model->viewRow(s.bottom), s.right));
    selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
    if (current.isValid())
        scrollTo(current);
    m_syncing = false;
}

void ScoreGridView::pullSelection()
{
    if (m_syncing)
        return;
    const QModelIndex current = selectionModel()->currentIndex();
    if (!current.isValid())
        return;
    m_syncing = true;
    // The rectangle starts at the current cell and grows to cover every range. Current cell in
    // column 5 at grid row 3 with a range over columns 4..6 of grid row 2 gives left 4, right 6,
    // top 2 and bottom 3.
    GridRect bounds{current.column(), m_model->gridRow(current.row()), current.column(),
                    m_model->gridRow(current.row())};
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        bounds.left = std::min(bounds.left, range.left());
        bounds.right = std::max(bounds.right, range.right());
        bounds.top = std::min(bounds.top, m_model->gridRow(range.top()));
        bounds.bottom = std::max(bounds.bottom, m_model->gridRow(range.bottom()));
    }
    if (selectionModel()->selection().isEmpty())
        bounds = {current.column(), m_model->gridRow(current.row()), current.column(),
                  m_model->gridRow(current.row())};
    GridModel &grid = m_entry.grid();
    grid.setSelection(bounds);
    // Set after the rectangle, and in a way that keeps it, so moving the current cell does not
    // collapse the selection.
    grid.setCurrentKeepingSelection(current.column(), m_model->gridRow(current.row()));
    m_syncing = false;
}

bool ScoreGridView::event(QEvent *event)
{
    // The form's menu shortcuts (copy, paste, select all, F2 ...) win over the view's own.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return true;
    }
    return QTableView::event(event);
}

void ScoreGridView::paintEvent(QPaintEvent *event)
{
    // Untested subjects are decided once, before any cell of this paint is drawn.
    m_delegate->beginPaint();
    QTableView::paintEvent(event);
}

void ScoreGridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                const QList<int> &roles)
{
    // A name is drawn in the colour of its sex mark: a changed mark repaints the name.
    if (topLeft.isValid() && bottomRight.isValid() && topLeft.column() <= scorecells::SexColumn &&
        bottomRight.column() >= scorecells::SexColumn &&
        bottomRight.column() < scorecells::NameColumn) {
        QTableView::dataChanged(topLeft, bottomRight.siblingAtColumn(scorecells::NameColumn),
                                roles);
        return;
    }
    QTableView::dataChanged(topLeft, bottomRight, roles);
}

void ScoreGridView::keyPressEvent(QKeyEvent *event)
{
    if (isNavigationKey(event->key()) ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        QTableView::keyPressEvent(event);
        return;
    }
    const QString text = event->text();
    m_handlingKey = true;
    // The text may hold several characters or none; with none, nothing is typed, but the key is
    // still accepted and keyHandled is still emitted.
    for (const QChar ch : text)
        m_entry.keyPress(ch);
    m_handlingKey = false;
    event->accept();
    emit keyHandled();
}

void ScoreGridView::keyReleaseEvent(QKeyEvent *event)
{
    // Windows sends one key release per key, not one per repeat.
    if (event->isAutoRepeat())
        return;
    if (const auto key = releasedKey(event->key()))
        m_entry.keyRelease(*key);
    event->accept();
}

void ScoreGridView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A right press is not passed on, so the selection stays where it was. The entry's answer
    // decides whether the context menu that follows may open; a press outside any cell leaves that
    // answer unchanged.
    if (event->button() == Qt::RightButton) {
        if (index.isValid())
            m_popupAllowed = m_entry.rightPress(index.column(), m_model->gridRow(index.row()));
        return;
    }
    if (event->button() == Qt::MiddleButton)
        m_entry.middlePressed();
    QTableView::mousePressEvent(event);
}

void ScoreGridView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_entry.leftReleased();
    QTableView::mouseReleaseEvent(event);
}

bool ScoreGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == horizontalHeader()->viewport() && headerMouse(event))
        return true;
    return QTableView::eventFilter(watched, event);
}

bool ScoreGridView::headerMouse(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    // logicalIndexAt gives -1 outside every section, and that value is passed on unchanged.
    const int column = horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    if (type == QEvent::MouseMove) {
        m_entry.mouseMovedOver(column);
        return true;
    }
    if (type == QEvent::MouseButtonRelease) {
        if (mouse->button() == Qt::LeftButton)
            m_entry.leftReleased();
        return true;
    }
    // Presses and double clicks both land here, so a double click counts as one more press.
    switch (mouse->button()) {
    case Qt::LeftButton:
        m_entry.headerLeftPress(column, mouse->modifiers() & Qt::ShiftModifier);
        break;
    case Qt::RightButton:
        // A right press on a heading is reported as grid row 0.
        m_popupAllowed = m_entry.rightPress(column, 0);
        break;
    case Qt::MiddleButton:
        m_entry.middlePressed();
        break;
    default:
        break;
    }
    return true;
}

void ScoreGridView::showPopup(const QPoint &globalPos)
{
    // The menu request comes after the press, so the press's answer is read here. The flag is then
    // set back to true, so the next request opens the menu unless a press refuses it.
    if (m_popup && m_popupAllowed)
        m_popup->popup(globalPos);
    m_popupAllowed = true;
}
