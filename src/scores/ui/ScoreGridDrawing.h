// How the score entry grid paints: the header row (fuchsia over a locked test's
// subjects), numbers right-aligned, marks and names centred with the sex colours,
// and the columns of untested subjects grey.
#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>

class ScoreEntry;

class ScoreCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ScoreCellDelegate(const ScoreEntry &entry, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    bool waitsForSecondDigit(const QModelIndex &index) const;

    const ScoreEntry &m_entry;
};

class ScoreHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    ScoreHeaderView(const ScoreEntry &entry, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    const ScoreEntry &m_entry;
};
