/*
 * Lists the backup generations that ListBackupGenerations finds for the session, one row each with
 * its number and a date text for each grade, and lets the teacher pick one row. The restore button
 * accepts only when a row is selected and otherwise shows a message. The caller then reads
 * selectedGeneration and does the restore itself, so this dialog only chooses.
 */
#include "maintenance/ui/RestoreDialog.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "maintenance/Backup.h"
#include "platform/Prompter.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

RestoreDialog::RestoreDialog(const Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("RestoreDialog"));
    setWindowTitle(QStringLiteral("リストアデータ"));
    // Only the year is taken from the session; the dialog keeps no reference to it.
    yearLabel = new QLabel(QString::number(session.EditYear) + QStringLiteral("年"), this);
    yearLabel->setObjectName(QStringLiteral("yearLabel"));

    generationList = new QTableWidget(0, 4, this);
    generationList->setObjectName(QStringLiteral("generationList"));
    generationList->setHorizontalHeaderLabels({QStringLiteral("世代"), QStringLiteral("１年"),
                                               QStringLiteral("２年"), QStringLiteral("３年")});
    generationList->verticalHeader()->hide();
    generationList->setShowGrid(true);
    // Whole-row, single selection with no editing means selectedRows holds at most one row.
    generationList->setSelectionBehavior(QAbstractItemView::SelectRows);
    generationList->setSelectionMode(QAbstractItemView::SingleSelection);
    generationList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows follow the order in which ListBackupGenerations returns the generations.
    for (const BackupGeneration &generation : ListBackupGenerations(session)) {
        const int row = generationList->rowCount();
        generationList->insertRow(row);
        // The number is right-aligned and padded with spaces through ZeroPad; selectedGeneration
        // trims that padding before reading the number.
        auto *number =
            new QTableWidgetItem(ZeroPad(QLatin1Char(' '), QString::number(generation.number), 2));
        number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        generationList->setItem(row, 0, number);
        // Columns 1 to backup::Grades hold one grade each and read scoreFileTime at the same
        // index, so index 0 of that array is not read here.
        for (int g = 1; g <= backup::Grades; ++g)
            generationList->setItem(row, g,
                                    new QTableWidgetItem(BackupDateText(
                                        generation.scoreFileTime[static_cast<size_t>(g)])));
    }
    QHeaderView *header = generationList->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (int column = 1; column <= backup::Grades; ++column)
        header->setSectionResizeMode(column, QHeaderView::Stretch);
    header->setDefaultAlignment(Qt::AlignCenter);

    restoreButton = new QPushButton(QStringLiteral("リストア 実行"), this);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(restoreButton, QDialogButtonBox::AcceptRole);
    buttons->addButton(cancelButton, QDialogButtonBox::RejectRole);

    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(new QLabel(QStringLiteral("処理年度"), this));
    yearRow->addWidget(yearLabel);
    yearRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(yearRow);
    layout->addWidget(generationList);
    layout->addWidget(buttons);
    resize(600, 420);

    connect(restoreButton, &QPushButton::clicked, this, &RestoreDialog::restoreChosen);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int RestoreDialog::selectedGeneration() const
{
    const auto rows = generationList->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return 0;
    // The generation number is read back from the text in column 0 of the selected row.
    return generationList->item(rows.first().row(), 0)->text().trimmed().toInt();
}

void RestoreDialog::restoreChosen()
{
    // Without a selection the list stays open with a message, so an accepted dialog has a nonzero
    // selectedGeneration.
    if (selectedGeneration() == 0) {
        m_prompter.message(QStringLiteral("リストアする世代を選んでください。"));
        return;
    }
    accept();
}
