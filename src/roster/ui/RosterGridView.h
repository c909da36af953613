// The roster table `rosterGrid` on screen: a table view over the editor's grid model
// with the roster's cell looks, its in-place editor rules (Enter/F2 toggle, arrow keys
// keep editing, double-click) and the grid model's one selected block kept in step.
#pragma once

#include "scores/ui/GridTableModel.h"

#include <QTableView>
#include <functional>

class GridModel;
class QLineEdit;
class QMenu;

// The grid model made editable, with the roster's alignments and class-block colours.
class RosterTableModel : public GridTableModel
{
    Q_OBJECT
public:
    RosterTableModel(GridModel &grid, QObject *parent = nullptr);
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    int classMax = 1;
    // A grade another program holds: shown, never edited.
    bool readOnly = false;
    // Asked before typed text goes into a cell; false keeps the cell as it was.
    std::function<bool(const QString &)> acceptText;

private:
    GridModel &m_table;
};

class RosterGridView : public QTableView
{
    Q_OBJECT
public:
    RosterGridView(GridModel &grid, QWidget *parent = nullptr);

    RosterTableModel *rosterModel() const { return m_model; }
    bool inPlaceEditing() const { return m_editing; }
    // Whether a cell's editor is open right now.
    bool isEditingCell() const { return state() == EditingState; }
    // The line edit of the open cell editor, if any.
    QLineEdit *openEditor() const;
    // On: the current cell (outside the 性 column) opens its editor at once.
    void setInPlaceEditing(bool on);
    bool keepEditing() const { return m_keepEditing; }
    void setKeepEditing(bool keep) { m_keepEditing = keep; }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    // Off, no cell opens its editor (class-change mode types through the interceptor).
    void setEditingAllowed(bool allowed);
    // Sees every key first; returns true for a key it has dealt with.
    void setKeyInterceptor(std::function<bool(QKeyEvent *)> interceptor)
    {
        m_keyInterceptor = std::move(interceptor);
    }
    // The grid model's selection and current cell shown in the view.
    void pullSelection();
    // Column widths of the model on screen, and the width that shows them all.
    void applyColumnWidths();
    int neededWidth() const;

signals:
    void cellSelected(int column, int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void openEditorHere();
    // Starts the cell editor with `text`, as typing into a cell does; false where the
    // cell takes no typing.
    bool startEditingWith(const QString &text);
    void pushSelection();
    void moveBy(int rows, int columns);

    GridModel &m_grid;
    RosterTableModel *m_model = nullptr;
    QMenu *m_popup = nullptr;
    bool m_editing = false;
    bool m_keepEditing = false;
    bool m_syncing = false;
    bool m_editingAllowed = true;
    std::function<bool(QKeyEvent *)> m_keyInterceptor;
};
