/*
 * Lists each shared-save conflict as one table row, showing the cell's description, this screen's
 * score, the file's score and a check box. The teacher's ticks come back through chosen(). The
 * conflicts are copied into m_conflicts, and table row i stands for conflict i, so chosen() pairs
 * them by index. Only the check column can change, by ticking.
 */
#include "scores/ui/ConflictDialog.h"

#include "platform/ui/FormStyle.h"
#include "scores/ScoreCells.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column order of the table. ColumnCount must stay last because it gives the number of columns.
enum Column { CellColumn, MineColumn, TheirsColumn, KeepMineColumn, ColumnCount };

} // namespace

ConflictDialog::ConflictDialog(const QList<sharedsave::Conflict> &conflicts,
                               const std::function<QString(const sharedsave::Conflict &)> &describe,
                               const QString &saver, QWidget *parent)
    : QDialog(parent), m_conflicts(conflicts)
{
    setObjectName(QStringLiteral("ConflictDialog"));
    setWindowTitle(QStringLiteral("入力の重なり"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("次の点数は、%1 も別の値で保存しています。\n"
                                                "この画面の値で保存するものに印を付けてください。"
                                                "印のないものはファイルの値を残します。")
                                     .arg(saver),
                                 this));
    // The rows are created up front from conflicts.size(), so setItem can fill each one by index.
    m_table = new QTableWidget(int(conflicts.size()), ColumnCount, this);
    m_table->setObjectName(QStringLiteral("conflictTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("生徒・科目・テスト"),
                                        QStringLiteral("この画面"), QStringLiteral("ファイル"),
                                        QStringLiteral("この画面の値にする")});
    m_table->verticalHeader()->hide();
    // NoEditTriggers keeps the texts read-only. The keep boxes still toggle because their items
    // are user-checkable.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < conflicts.size(); ++row) {
        const sharedsave::Conflict &c = conflicts[row];
        m_table->setItem(row, CellColumn, new QTableWidgetItem(describe(c)));
        m_table->setItem(row, MineColumn, new QTableWidgetItem(scorecells::textOfScore(c.mine)));
        m_table->setItem(row, TheirsColumn,
                         new QTableWidgetItem(scorecells::textOfScore(c.theirs)));
        auto *keep = new QTableWidgetItem();
        keep->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        // Each box starts from the conflict's own keepMine, so a choice already made in the list
        // shows as ticked.
        keep->setCheckState(c.keepMine ? Qt::Checked : Qt::Unchecked);
        m_table->setItem(row, KeepMineColumn, keep);
    }
    m_table->resizeColumnsToContents();
    layout->addWidget(m_table);
    QPushButton *save = nullptr;
    QPushButton *cancel = nullptr;
    // okCancelPair hands its two buttons back through save and cancel, which are renamed and
    // connected right after.
    QDialogButtonBox *buttons =
        formstyle::okCancelPair(this, QStringLiteral("キャンセル"), save, cancel);
    save->setText(QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("saveButton"));
    // Both buttons only close the dialog; the ticks are read afterwards through chosen().
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 320);
}

QList<sharedsave::Conflict> ConflictDialog::chosen() const
{
    QList<sharedsave::Conflict> out = m_conflicts;
    // Only keepMine is replaced from the ticks; every other field stays as given. An unticked row
    // means the file's value is kept.
    for (int row = 0; row < out.size(); ++row)
        out[row].keepMine = m_table->item(row, KeepMineColumn)->checkState() == Qt::Checked;
    return out;
}
