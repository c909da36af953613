#include "maintenance/ui/TChoiceDlg.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TChoiceDlg::TChoiceDlg(QWidget *parent) : QDialog(parent), m_model(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("ChoiceDlg"));
    setWindowTitle(QStringLiteral("フォルダー選択"));
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_model->setRootPath(QString());

    TreeView1 = new QTreeView(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setModel(m_model);
    TreeView1->setHeaderHidden(true);
    for (int column = 1; column < m_model->columnCount(); ++column)
        TreeView1->hideColumn(column);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("キャンセル"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));

    // The tree takes all the room; the two buttons stay centred as a pair below it.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1);
    layout->addLayout(buttons);

    connect(TreeView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { TreeView1Change(current); });
    // The folders are read in the background; each finished folder moves the rows, so
    // the chosen one is brought back into sight until the teacher takes over.
    connect(m_model, &QFileSystemModel::directoryLoaded, this, [this] {
        if (!m_teacherMoved)
            revealCurrent();
    });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    resize(270, 300);
    setFolder(QDir::homePath());
}

void TChoiceDlg::setFolder(const QString &folder)
{
    const QModelIndex index = m_model->index(QDir::cleanPath(folder));
    if (!index.isValid())
        return;
    TreeView1->setCurrentIndex(index);
    m_folder = m_model->filePath(index);
    revealCurrent();
}

void TChoiceDlg::revealCurrent()
{
    const QModelIndex current = TreeView1->currentIndex();
    if (current.isValid())
        TreeView1->scrollTo(current, QAbstractItemView::PositionAtCenter);
}

void TChoiceDlg::TreeView1Change(const QModelIndex &current)
{
    if (current.isValid())
        m_folder = m_model->filePath(current);
    if (isVisible())
        m_teacherMoved = true;
}

void TChoiceDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    TreeView1->setFocus();
    // Scrolling before the dialog has its size puts the folder nowhere in particular.
    revealCurrent();
}
