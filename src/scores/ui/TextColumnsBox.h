// The thirteen items of a score text file (番号, 性別, 氏名, ふりがな and the nine
// subjects) as check boxes, shared by the export and the import so both speak of the
// same columns in the same order.
#pragma once

#include "scores/TextImport.h"

#include <QGroupBox>

class QCheckBox;
class QGridLayout;

class TextColumnsBox : public QGroupBox
{
    Q_OBJECT
public:
    TextColumnsBox(const QString &title, QWidget *parent = nullptr);

    textimport::Columns columns() const;
    void setColumns(const textimport::Columns &columns);
    bool anySubject() const;
    // Room beside the items for a form's own widgets: column 1 of the item rows.
    QGridLayout *grid() const { return m_grid; }

private:
    // "全選択・解除": every item takes the opposite of the first one's state.
    void toggleAll();

    QGridLayout *m_grid = nullptr;
    std::array<QCheckBox *, textexchange::ItemCount + 1> m_items{};
};
