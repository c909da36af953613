// "入力の重なり": the scores this computer and another one both changed since this one
// last read the file, one row each, for the teacher to choose between before the save.
#pragma once

#include "data/SharedSave.h"

#include <QDialog>
#include <QList>

class QTableWidget;

class ConflictDialog : public QDialog
{
    Q_OBJECT
public:
    // `describe` names a conflict's cell; `saver` who saved the file's values.
    ConflictDialog(const QList<sharedsave::Conflict> &conflicts,
                   const std::function<QString(const sharedsave::Conflict &)> &describe,
                   const QString &saver, QWidget *parent = nullptr);

    // The conflicts with the teacher's choice of each (the file's value unless ticked).
    QList<sharedsave::Conflict> chosen() const;
    QTableWidget *conflictTable() const { return m_table; }

private:
    QList<sharedsave::Conflict> m_conflicts;
    QTableWidget *m_table = nullptr;
};
