/*
 * Shows a GridModel roster in a QTableView. RosterTableModel maps view rows to grid rows with
 * gridRow and viewRow, and reads and writes cells directly in the grid. Built-in edit triggers are
 * off. Enter, F2, a double-click, typed text or committed input-method text open a line editor,
 * and an event filter on that editor lets the arrows leave the cell and Enter close it. Selection
 * is mirrored both ways: view changes push their bounding rectangle into the grid, and
 * pullSelection copies the grid's selection back, with m_syncing stopping each direction from
 * echoing into the other.
 */
#include "roster/ui/RosterGridView.h"

#include "roster/RosterTable.h"
#include "scores/GridHelpers.h"
#include "scores/GridModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyledItemDelegate>

RosterTableModel::RosterTableModel(GridModel &grid, QObject *parent)
    : GridTableModel(grid, parent), m_table(grid)
{}

QVariant RosterTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Every role below works on the grid row, which may differ from the view row.
    const int row = gridRow(index.row());
    switch (role) {
    case Qt::EditRole:
        // GridModel takes the column first and then the row.
        return m_table.cell(index.column(), row);
    case Qt::TextAlignmentRole:
        if (index.column() == roster::NumberColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        if (index.column() == roster::SexColumn)
            return int(Qt::AlignCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        // Columns fixed for class-change mode are read there, not greyed out.
        if (index.column() < m_table.fixedColumns())
            return QGuiApplication::palette().color(QPalette::Text);
        return {};
    case Qt::BackgroundRole: {
        // Odd class blocks stand out in the 番号 column, so a class's end is easy to see.
        const int block = (row - 1) / std::max(classMax, 1) + 1;
        if (index.column() == roster::NumberColumn && block % 2 == 1)
            return QColor(Qt::yellow);
        return {};
    }
    default:
        return GridTableModel::data(index, role);
    }
}

bool RosterTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // A read-only model refuses every edit, even one arriving from an editor that is already open.
    if (!index.isValid() || role != Qt::EditRole || readOnly)
        return false;
    // The optional acceptText hook can veto a value, which leaves the cell unchanged.
    if (acceptText && !acceptText(value.toString()))
        return false;
    m_table.setCell(index.column(), gridRow(index.row()), value.toString());
    return true;
}

Qt::ItemFlags RosterTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = GridTableModel::flags(index);
    // The 性別 column is never editable here. It is changed only through the grid (see
    // blankEmptySexCells on Delete).
    if (index.isValid() && index.column() != roster::SexColumn && !readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

namespace {

// A selected 番号 cell of an odd class block turns olive, so the block colour still
// shows under the selection.
class RosterCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        // A valid BackgroundRole in this column is exactly the odd-block yellow that the model
        // returns.
        if (index.column() == roster::NumberColumn && (option->state & QStyle::State_Selected) &&
            index.data(Qt::BackgroundRole).isValid()) {
            option->palette.setColor(QPalette::Highlight, QColor(0x80, 0x80, 0x00));
            // The selected text takes the window colour so it stays readable on the olive
            // background.
            option->palette.setColor(QPalette::HighlightedText,
                                     option->palette.color(QPalette::Window));
        }
    }
};

} // namespace

RosterGridView::RosterGridView(GridModel &grid, QWidget *parent) : QTableView(parent), m_grid(grid)
{
    setObjectName(QStringLiteral("rosterGrid"));
    m_model = new RosterTableModel(grid, this);
    setModel(m_model);
    QFont tableFont(QStringLiteral("ＭＳ ゴシック"));
    tableFont.setPixelSize(12);
    setFont(tableFont);
    QFont titleFont = tableFont;
    titleFont.setBold(true);
    horizontalHeader()->setFont(titleFont);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setFixedHeight(roster::RowHeight + 1);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(roster::RowHeight + 1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing is opened only by the key, mouse and input-method handlers in this class.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setItemDelegate(new RosterCellDelegate(this));
    // The title row opens the pop-up only over the columns of the selection.
    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint &at) {
                const int column = horizontalHeader()->logicalIndexAt(at);
                const GridRect selection = m_grid.selection();
                // A right-click on a column outside the selection's left..right does nothing.
                if (m_popup && column >= selection.left && column <= selection.right)
                    m_popup->popup(horizontalHeader()->mapToGlobal(at));
            });
    applyColumnWidths();
}

void RosterGridView::applyColumnWidths()
{
    // Each column is the grid's width plus one grid line.
    for (int c = 0; c < m_grid.columnCount(); ++c)
        setColumnWidth(c, m_grid.columnWidth(c) + m_grid.gridLineWidth());
}

int RosterGridView::neededWidth() const
{
    // The vertical scroll bar is always on, so its width is always counted.
    return gridWidth(m_grid, true, true, verticalScrollBar()->sizeHint().width());
}

void RosterGridView::setEditingAllowed(bool allowed)
{
    // Any open editor is closed first, which keeps its text, and only then is editing forbidden.
    if (!allowed)
        setInPlaceEditing(false);
    m_editingAllowed = allowed;
}

void RosterGridView::setInPlaceEditing(bool on)
{
    // Turning editing on is refused while editing is not allowed. Turning it off is always done.
    if (on && !m_editingAllowed)
        return;
    m_editing = on;
    if (on) {
        openEditorHere();
        return;
    }
    // With no editor open, only m_editing changes.
    if (state() != EditingState)
        return;
    // Ends the open editor, keeping what was typed.
    if (QLineEdit *line = openEditor()) {
        commitData(line);
        QTableView::closeEditor(line, QAbstractItemDelegate::NoHint);
    }
    setFocus();
}

void RosterGridView::openEditorHere()
{
    const QModelIndex index = currentIndex();
    // 性別 cells never get an editor.
    if (!index.isValid() || index.column() == roster::SexColumn)
        return;
    if (state() != EditingState)
        edit(index);
    if (QLineEdit *line = openEditor()) {
        // The filter lets the arrows and Enter act on the grid while the editor is open.
        line->installEventFilter(this);
        line->deselect();
        // The cursor is placed at the end with nothing selected, so typing appends to the cell
        // instead of replacing it.
        line->end(false);
    }
}

QLineEdit *RosterGridView::openEditor() const
{
    // A closed editor lingers hidden until it is deleted; the open one is visible.
    for (QLineEdit *line : viewport()->findChildren<QLineEdit *>()) {
        if (line->isVisible())
            return line;
    }
    return nullptr;
}

void RosterGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Focus returns to the view after every editor close, including Qt's own, so the next key
    // reaches keyPressEvent.
    QTableView::closeEditor(editor, hint);
    setFocus();
}

void RosterGridView::moveBy(int rows, int columns)
{
    const QModelIndex at = currentIndex();
    // Both indexes are clamped to the model, so Up on the first row stays there.
    const int row = std::clamp(at.row() + rows, 0, model()->rowCount() - 1);
    const int column = std::clamp(at.column() + columns, 0, model()->columnCount() - 1);
    setCurrentIndex(model()->index(row, column));
}

bool RosterGridView::eventFilter(QObject *watched, QEvent *event)
{
    auto *line = qobject_cast<QLineEdit *>(watched);
    // Only key presses in a cell editor are handled here. Every other event goes to the base
    // class.
    if (!line || event->type() != QEvent::KeyPress)
        return QTableView::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Enter ends the edit and the in-place editor with it.
        m_keepEditing = false;
        m_editing = false;
        commitData(line);
        QTableView::closeEditor(line, QAbstractItemDelegate::NoHint);
        setFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Left and Right leave the cell only from the edge of the text; inside the text they move
        // the cursor. Up and Down always leave.
        const bool atStart = line->cursorPosition() == 0 && !line->hasSelectedText();
        const bool atEnd = line->cursorPosition() == line->text().size();
        if ((key->key() == Qt::Key_Left && !atStart) || (key->key() == Qt::Key_Right && !atEnd))
            return false;
        m_keepEditing = true;
        commitData(line);
        // The text is committed before the editor is closed, so moving away keeps what was typed.
        QTableView::closeEditor(line, QAbstractItemDelegate::NoHint);
        setFocus();
        // For example, Right at the end of the text moves to the next column, and Down moves to
        // the next row. moveBy clamps at the edges.
        moveBy(key->key() == Qt::Key_Up     ? -1
               : key->key() == Qt::Key_Down ? 1
                                            : 0,
               key->key() == Qt::Key_Left    ? -1
               : key->key() == Qt::Key_Right ? 1
                                             : 0);
        return true;
    }
    default:
        return false;
    }
}

void RosterGridView::keyPressEvent(QKeyEvent *event)
{
    // An installed interceptor sees every key first and can swallow it.
    if (m_keyInterceptor && m_keyInterceptor(event))
        return;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) &&
        currentIndex().column() != roster::SexColumn) {
        m_keepEditing = false;
        // Enter and F2 toggle the editor on and off, except in the 性別 column.
        setInPlaceEditing(!m_editing);
        return;
    }
    if (key == Qt::Key_Delete) {
        if (m_model->readOnly)
            return;
        m_keepEditing = false;
        ::clearSelection(m_grid);
        roster::blankEmptySexCells(m_grid);
        return;
    }
    // Typing into a cell while the editor is off starts the editor with that text.
    const QString text = event->text();
    // Only printable text typed without Control starts an editor. If startEditingWith refuses, the
    // key falls through to the base view.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & Qt::ControlModifier) &&
        startEditingWith(text))
        return;
    QTableView::keyPressEvent(event);
}

bool RosterGridView::startEditingWith(const QString &text)
{
    // Nothing starts in the 性別 column, while an editor is already open, when editing is not
    // allowed, or when the model is read-only.
    if (currentIndex().column() == roster::SexColumn || state() == EditingState ||
        !m_editingAllowed || m_model->readOnly)
        return false;
    m_editing = true;
    edit(currentIndex());
    if (QLineEdit *line = openEditor()) {
        line->installEventFilter(this);
        // The typed text replaces the cell's content instead of being appended to it.
        line->setText(text);
    }
    return true;
}

// Japanese committed by the input method while no cell editor is open is typing too;
// without this the view would take it for a keyboard search and move the cursor.
void RosterGridView::inputMethodEvent(QInputMethodEvent *event)
{
    // Only a finished commit, with nothing still being composed, starts the editor.
    if (!event->commitString().isEmpty() && event->preeditString().isEmpty() &&
        startEditingWith(event->commitString())) {
        event->accept();
        return;
    }
    QTableView::inputMethodEvent(event);
}

void RosterGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler runs first, so the current cell is the one that was double-clicked.
    QTableView::mouseDoubleClickEvent(event);
    if (currentIndex().column() != roster::SexColumn)
        setInPlaceEditing(true);
}

void RosterGridView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton) {
        const QModelIndex at = indexAt(event->position().toPoint());
        // A right-click inside the selection keeps it. Outside the selection, the clicked cell
        // becomes current.
        if (at.isValid() && !selectionModel()->isSelected(at))
            setCurrentIndex(at);
        if (m_popup)
            m_popup->popup(event->globalPosition().toPoint());
        // Right-clicks never reach the base view, so they cannot start a drag selection.
        return;
    }
    QTableView::mousePressEvent(event);
}

void RosterGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    // Changes made while pullSelection runs are not reported back to the grid's listeners.
    if (m_syncing || !current.isValid())
        return;
    emit cellSelected(current.column(), m_model->gridRow(current.row()));
}

void RosterGridView::selectionChanged(const QItemSelection &selected,
                                      const QItemSelection &deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (!m_syncing)
        pushSelection();
}

void RosterGridView::pushSelection()
{
    // An empty selection leaves the grid's selection unchanged.
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    if (indexes.isEmpty())
        return;
    // The bounding rectangle of every selected cell is built in view rows and then converted. For
    // example, view rows 2–4 in columns 1–3 give left 1, right 3, top gridRow(2) and bottom
    // gridRow(4).
    GridRect rect{indexes.first().column(), indexes.first().row(), indexes.first().column(),
                  indexes.first().row()};
    for (const QModelIndex &i : indexes) {
        rect.left = std::min(rect.left, i.column());
        rect.right = std::max(rect.right, i.column());
        rect.top = std::min(rect.top, i.row());
        rect.bottom = std::max(rect.bottom, i.row());
    }
    rect.top = m_model->gridRow(rect.top);
    rect.bottom = m_model->gridRow(rect.bottom);
    const QModelIndex current = currentIndex();
    m_syncing = true;
    m_grid.setSelection(rect);
    // The current cell is passed on only when it lies inside the rectangle.
    if (current.isValid() && rect.contains(current.column(), m_model->gridRow(current.row())))
        m_grid.setCurrentKeepingSelection(current.column(), m_model->gridRow(current.row()));
    m_syncing = false;
}

void RosterGridView::pullSelection()
{
    const GridRect rect = m_grid.selection();
    m_syncing = true;
    const QModelIndex current =
        m_model->index(m_model->viewRow(m_grid.currentRow()), m_grid.currentColumn());
    // NoUpdate moves the current cell without changing the selection, which the next call replaces
    // whole.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    selectionModel()->select(
        QItemSelection(m_model->index(m_model->viewRow(rect.top), rect.left),
                       m_model->index(m_model->viewRow(rect.bottom), rect.right)),
        QItemSelectionModel::ClearAndSelect);
    // m_syncing is still set here, so the scroll and the selection changes above do not push back
    // into the grid or emit cellSelected.
    scrollTo(current);
    m_syncing = false;
}
