// The score entry grid `scoreGrid` on screen: a table view over the entry's grid model
// that hands keys and mouse clicks to the score entry logic, keeps the view's selection
// and the model's one selected rectangle in step, and draws cells by the entry rules.
#pragma once

#include <QTableView>

class ScoreEntry;
class GridTableModel;
class ScoreCellDelegate;
class QMenu;

class ScoreGridView : public QTableView
{
    Q_OBJECT
public:
    ScoreGridView(ScoreEntry &entry, QWidget *parent = nullptr);
    ~ScoreGridView() override;

    GridTableModel *gridModel() const { return m_model; }
    // Column widths of the grid model on screen, grid lines included.
    void applyColumnWidths();
    // The width that shows every column and a vertical scroll bar.
    int neededWidth() const;
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    // Makes `row` of the grid the top visible row.
    void scrollRowToTop(int gridRow);
    // True while a typed key is being handled; keyHandled() follows it.
    bool handlingKey() const { return m_handlingKey; }

signals:
    void keyHandled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;

private:
    void pushSelection();
    void pullSelection();
    bool headerMouse(QEvent *event);
    void showPopup(const QPoint &globalPos);

    ScoreEntry &m_entry;
    GridTableModel *m_model = nullptr;
    ScoreCellDelegate *m_delegate = nullptr;
    QMenu *m_popup = nullptr;
    bool m_popupAllowed = true;
    bool m_syncing = false;
    bool m_handlingKey = false;
};
