// The relative-level table of the report dialog: its typing rules and its check that
// the percentages increase.
#include "data/Helpers.h"
#include "platform/Prompter.h"
#include "reports/ui/ReportDialog.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTableWidget>

namespace {

// Column 0 holds the read-only level letter; column 1 holds the percentage that levelBounds reads
// and levelKey edits.
constexpr int LevelColumn = 0;
constexpr int PercentColumn = 1;

// A cell that is not a number counts as 0.
int percentOf(const QTableWidgetItem *item)
{
    // A missing item also counts as 0, and so does an empty cell, since toInt yields 0 when it
    // fails.
    return item ? item->text().toInt() : 0;
}

} // namespace

LevelTable ReportDialog::collectLevelTable() const
{
    LevelTable table;
    table.bounds = levelBounds();
    // Every entry is cleared first, so any entry the loop does not reach, slot 0 among them, stays
    // false. List row i lands in slot i + 1.
    table.items = {};
    for (int i = 0; i < DisplayItems; ++i)
        table.items[i + 1] = printItemsList->item(i)->checkState() == Qt::Checked;
    return table;
}

std::vector<int> ReportDialog::levelBounds() const
{
    std::vector<int> bounds;
    // Reads one bound per grid row from top to bottom, so bounds[0] belongs to level A.
    for (int row = 0; row < levelGrid->rowCount(); ++row)
        bounds.push_back(percentOf(levelGrid->item(row, PercentColumn)));
    return bounds;
}

void ReportDialog::showLevelTable(const std::vector<int> &bounds)
{
    // Stops any typing in progress, so its text cannot be written into the rebuilt cells.
    m_typing.stop();
    levelGrid->setRowCount(static_cast<int>(bounds.size()));
    QFont bold = levelGrid->font();
    bold.setBold(true);
    for (int row = 0; row < levelGrid->rowCount(); ++row) {
        auto *letter = new QTableWidgetItem(FullWidthLetters(QString(QChar('A' + row))));
        // The letter cells are enabled only, neither selectable nor editable.
        letter->setFlags(Qt::ItemIsEnabled);
        letter->setFont(bold);
        letter->setTextAlignment(Qt::AlignCenter);
        levelGrid->setItem(row, LevelColumn, letter);
        auto *percent = new QTableWidgetItem(QString::number(bounds[row]));
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The percentage cells keep the default flags, but the grid has no edit triggers, so they
        // change only through levelKey.
        levelGrid->setItem(row, PercentColumn, percent);
    }
}

bool ReportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == levelGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return levelKey(key->key(), key->text());
    }
    return QDialog::eventFilter(watched, event);
}

// The typing rules of the percentage cells; true when the key was taken.
bool ReportDialog::levelKey(int key, const QString &text)
{
    const int row = levelGrid->currentRow();
    // Moving keys end the typing run and are not taken, so the grid still moves its current cell.
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Left ||
        key == Qt::Key_Right) {
        m_typing.stop();
        return false;
    }
    if (row < 0)
        return false;
    QTableWidgetItem *cell = levelGrid->item(row, PercentColumn);
    // Delete empties every selected percentage cell and then the current one, even when the
    // current one is not selected.
    if (key == Qt::Key_Delete) {
        for (QTableWidgetItem *item : levelGrid->selectedItems()) {
            if (item->column() == PercentColumn)
                item->setText(QString());
        }
        cell->setText(QString());
        return true;
    }
    if (key == Qt::Key_Backspace) {
        // Backspace erases from what the cell shows now, not from the last typed text.
        m_typing.text = cell->text();
        m_typing.erase();
        cell->setText(m_typing.text);
        return true;
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        // The cell's text is reloaded before the digit is added only while a typing run is in
        // progress.
        if (m_typing.typing)
            m_typing.text = cell->text();
        m_typing.typeDigit(text[0]);
        cell->setText(m_typing.text);
        return true;
    }
    // Nothing else is typed into the table; Enter, Escape and the like go on.
    return !text.isEmpty() && text[0].isPrint();
}
