// How the score entry grid paints: the header row (fuchsia over a locked test's
// subjects), numbers right-aligned, marks and names centred with the sex colours,
// and the columns of untested subjects grey.
#pragma once

#include "data/StudentRecord.h"
#include "scores/GridDrawing.h"

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <array>
#include <optional>

class ScoreEntry;

class ScoreCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    ScoreCellDelegate(const ScoreEntry &entry, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Called before the view paints its cells: what is the same for all of them
    // (the untested subjects) is decided once here, not per cell.
    void beginPaint();

private:
    bool waitsForSecondDigit(const QModelIndex &index) const;
    const CellFont &cellFont(const QFont &font) const;
    const CellCanvas &canvas(const QPalette &palette, bool selected, bool fixed) const;

    const ScoreEntry &m_entry;
    std::array<bool, sheet::Subjects + 1> m_untested{};
    // Made again only when the view's font or palette changes.
    mutable std::optional<CellFont> m_font;
    mutable qint64 m_paletteKey = -1;
    mutable std::array<CellCanvas, 4> m_canvases;
};

class ScoreHeaderView : public QHeaderView
{
    Q_OBJECT
public:
    ScoreHeaderView(const ScoreEntry &entry, QWidget *parent);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
    // A section looks the same whichever cells are current or selected: moving on
    // repaints no heading.
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void selectionChanged(const QItemSelection &selected,
                          const QItemSelection &deselected) override;

private:
    const ScoreEntry &m_entry;
};
