/*
 * Shows the backup generations of the session's edit year in a read-only table and lets the user
 * pick one to restore. Each row holds a generation number and one date text per grade. The
 * constructor fills the table from ListBackupGenerations. After exec returns Accepted (リストア 実行),
 * callers read selectedGeneration, which parses the number back out of column 0 of the selected
 * row.
 */
#include "maintenance/ui/TfBackListUp.h"

#include "app/Helpers.h"
#include "app/Session.h"
#include "maintenance/Backup.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfBackListUp::TfBackListUp(const Session &session, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fBackListUp"));
    setWindowTitle(QStringLiteral("リストアデータ"));
    Label2 = new QLabel(QString::number(session.EditYear) + QStringLiteral("年"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    // The table starts with no rows and has four columns: the generation, then column g for grade
    // g.
    ListView1 = new QTableWidget(0, 4, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setHorizontalHeaderLabels({QStringLiteral("世代"), QStringLiteral("１年"),
                                          QStringLiteral("２年"), QStringLiteral("３年")});
    ListView1->verticalHeader()->hide();
    ListView1->setShowGrid(true);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (const BackupGeneration &generation : ListBackupGenerations(session)) {
        const int row = ListView1->rowCount();
        ListView1->insertRow(row);
        auto *number =
            new QTableWidgetItem(ZeroPad(QLatin1Char(' '), QString::number(generation.number), 2));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ListView1->setItem(row, 0, number);
        // scoreFileTime is indexed by grade number, 1 to Grades, and is cast to size_t for the
        // container index.
        for (int g = 1; g <= backup::Grades; ++g)
            ListView1->setItem(row, g,
                               new QTableWidgetItem(BackupDateText(
                                   generation.scoreFileTime[static_cast<size_t>(g)])));
    }
    QHeaderView *header = ListView1->horizontalHeader();
    // The number column fits its text; the grade columns share the remaining width equally.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column <= backup::Grades; ++column)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignCenter);

    BitBtn1 = new QPushButton(QStringLiteral("リストア 実行"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("キャンセル"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(BitBtn1, QDialogButtonBox::AcceptRole);
    buttons->addButton(BitBtn2, QDialogButtonBox::RejectRole);

    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("処理年度"), this));
    yearRow->addWidget(Label2);
    yearRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(yearRow);
    layout->addWidget(ListView1);
    layout->addWidget(buttons);
    resize(600, 420);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TfBackListUp::selectedGeneration() const
{
    // With SelectRows and SingleSelection, at most one row is selected.
    const auto rows = ListView1->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return 0;
    // The trimmed text is converted to a number; text that is not a number gives 0, the same as no
    // selection.
    return ListView1->item(rows.first().row(), 0)->text().trimmed().toInt();
}
