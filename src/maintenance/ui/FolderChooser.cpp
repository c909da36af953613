#include "maintenance/ui/FolderChooser.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

FolderChooser::FolderChooser(QWidget *parent) : QDialog(parent), m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("FolderChooser"));
    setWindowTitle(QStringLiteral("フォルダー選択"));
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());

    folderTree = new QTreeView(this);
    folderTree->setObjectName(QStringLiteral("folderTree"));
    folderTree->setModel(m_model);
    folderTree->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        folderTree->hideColumn(column);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));

    // The tree takes all the room; the two buttons stay centred as a pair below it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderTree);
    layout->addLayout(buttons);

    connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { showChosenFolder(current); });
    // The folders are read in the background; each finished folder moves the rows, so
    // the chosen one is brought back into sight until the teacher takes over.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (!m_teacherMoved)
            revealCurrent();
    });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    resize(270, 300);
    setFolder(QDir::homePath());
}

void FolderChooser::setFolder(const QString &folder)
{
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    if (!index.isValid())
        return;
    folderTree->setCurrentIndex(index);
    m_folder = m_model->filePath(index);
    revealCurrent();
}

void FolderChooser::revealCurrent()
{
    const QModelIndex current = folderTree->currentIndex();
    if (current.isValid())
        folderTree->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void FolderChooser::showChosenFolder(const QModelIndex &current)
{
    if (current.isValid())
        m_folder = m_model->filePath(current);
    if (isVisible())
        m_teacherMoved = true;
}

void FolderChooser::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    folderTree->setFocus();
    // Scrolling before the dialog has its size puts the folder nowhere in particular.
    revealCurrent();
}
