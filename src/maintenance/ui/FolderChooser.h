// The folder chooser of the environment dialog: a tree of folders only.
#pragma once

#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

class FolderChooser : public QDialog
{
    Q_OBJECT
public:
    explicit FolderChooser(QWidget *parent = nullptr);

    // Opens the tree at `folder` and selects it.
    void setFolder(const QString &folder);
    // The full path of the folder selected last; empty when none was.
    QString folder() const { return m_folder; }

    QTreeView *folderTree;
    QPushButton *okButton;
    QPushButton *cancelButton;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showChosenFolder(const QModelIndex &current);
    // Expands the tree down to the current folder and scrolls it into the middle.
    void revealCurrent();

    QFileSystemModel *m_model;
    QString m_folder;
    bool m_teacherMoved = false;
};
