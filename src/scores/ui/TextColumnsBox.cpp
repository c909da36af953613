/*
 * Lays the items out as check boxes in column 0 of the grid, all ticked at first, with a button
 * spanning both columns below them. Box i stands for index i of Columns in columns() and
 * setColumns, and index 0 stays unused. anySubject looks only at the items
 * FirstSubject..LastSubject.
 */
#include "scores/ui/TextColumnsBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

using namespace textexchange;

TextColumnsBox::TextColumnsBox(const QString &title, QWidget *parent) : QGroupBox(title, parent)
{
    m_grid = new QGridLayout(this);
    static const char16_t *const captions[] = {
        u"番　号", u"性　別", u"氏　名", u"ふりがな", u"国　語",   u"社　会",  u"数　学",
        u"理　科", u"英　語", u"音　楽", u"美　術",   u"保健体育", u"技術家庭"};
    // Items are numbered from 1, so item i takes captions[i - 1]; ItemCount must not exceed the
    // thirteen captions.
    for (int i = 1; i <= ItemCount; ++i) {
        auto *box = new QCheckBox(QString::fromUtf16(captions[i - 1]), this);
        box->setObjectName(QStringLiteral("choice_%1").arg(i));
        box->setChecked(true);
        m_grid->addWidget(box, i - 1, 0);
        m_items[static_cast<size_t>(i)] = box;
    }
    auto *toggle = new QPushButton(QStringLiteral("全選択・解除"), this);
    toggle->setObjectName(QStringLiteral("toggleAllButton"));
    connect(toggle, &QPushButton::clicked, this, &TextColumnsBox::toggleAll);
    // The button sits in the row after the last item and spans columns 0 and 1.
    m_grid->addWidget(toggle, ItemCount, 0, 1, 2);
}

textimport::Columns TextColumnsBox::columns() const
{
    textimport::Columns columns{};
    for (int i = 1; i <= ItemCount; ++i)
        columns[static_cast<size_t>(i)] = m_items[static_cast<size_t>(i)]->isChecked();
    return columns;
}

void TextColumnsBox::setColumns(const textimport::Columns &columns)
{
    for (int i = 1; i <= ItemCount; ++i)
        m_items[static_cast<size_t>(i)]->setChecked(columns[static_cast<size_t>(i)]);
}

bool TextColumnsBox::anySubject() const
{
    for (int i = FirstSubject; i <= LastSubject; ++i)
        if (m_items[static_cast<size_t>(i)]->isChecked())
            return true;
    return false;
}

void TextColumnsBox::toggleAll()
{
    // Only the first item's state counts: when it is ticked, every item is cleared, however the
    // others stand.
    const bool tick = !m_items[1]->isChecked();
    for (int i = 1; i <= ItemCount; ++i)
        m_items[static_cast<size_t>(i)]->setChecked(tick);
}
