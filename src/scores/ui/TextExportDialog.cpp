#include "scores/ui/TextExportDialog.h"

#include "data/Session.h"
#include "scores/TextExchange.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace textexchange;

namespace {

QComboBox *sexTextBox(const QStringList &items, const QString &name, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(0);
    box->setFixedWidth(56);
    return box;
}

} // namespace

TextExportDialog::TextExportDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("テキスト書き込み"));
    auto *itemGroup = new QGroupBox(QStringLiteral("項目設定"), this);
    auto *itemGrid = new QGridLayout(itemGroup);
    static const char16_t *const captions[] = {
        u"番　号", u"性　別", u"氏　名", u"ふりがな", u"国　語",   u"社　会",  u"数　学",
        u"理　科", u"英　語", u"音　楽", u"美　術",   u"保健体育", u"技術家庭"};
    for (int i = 1; i <= ItemCount; ++i) {
        auto *box = new QCheckBox(QString::fromUtf16(captions[i - 1]), itemGroup);
        box->setObjectName(QStringLiteral("choice_%1").arg(i));
        box->setChecked(true);
        itemGrid->addWidget(box, i - 1, 0);
        m_items[static_cast<size_t>(i)] = box;
    }
    m_boy = sexTextBox({u"男"_qs, QString(), u"1"_qs, u"B"_qs}, u"boyTextBox"_qs, itemGroup);
    m_girl = sexTextBox({u"女"_qs, u"*"_qs, u"2"_qs, u"G"_qs}, u"girlTextBox"_qs, itemGroup);
    auto *sexTexts = new QHBoxLayout;
    sexTexts->addWidget(m_boy);
    sexTexts->addWidget(m_girl);
    itemGrid->addLayout(sexTexts, Sex - 1, 1);
    auto *toggle = new QPushButton(QStringLiteral("全選択・解除"), itemGroup);
    connect(toggle, &QPushButton::clicked, this, &TextExportDialog::toggleAll);
    itemGrid->addWidget(toggle, ItemCount, 0, 1, 2);

    auto *classGroup = new QGroupBox(QStringLiteral("書き込みクラス"), this);
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 0, MaxClasses);
    const int columns = (classes + 4) / 5;
    classGroup->setMinimumSize(std::max(columns, 1) * 45 + 40, 5 * 22 + 30);
    m_classes.assign(static_cast<size_t>(classes) + 1, nullptr);
    for (int c = 1; c <= classes; ++c) {
        auto *box = new QCheckBox(QStringLiteral("%1組").arg(c), classGroup);
        box->setChecked(true);
        box->setGeometry(((c - 1) / 5) * 45 + 30, ((c - 1) % 5) * 22 + 20, 50, 20);
        m_classes[static_cast<size_t>(c)] = box;
    }

    auto *write = new QPushButton(QStringLiteral("書き込み"), this);
    write->setDefault(true);
    connect(write, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(classGroup);
    right->addStretch();
    right->addWidget(write);
    right->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(itemGroup);
    layout->addLayout(right);
}

void TextExportDialog::toggleAll()
{
    const bool tick = !m_items[1]->isChecked();
    for (int i = 1; i <= ItemCount; ++i)
        m_items[static_cast<size_t>(i)]->setChecked(tick);
}

void TextExportDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        ExportChoice choice;
        for (int i = 1; i <= ItemCount; ++i)
            choice.items[static_cast<size_t>(i)] = m_items[static_cast<size_t>(i)]->isChecked();
        choice.boyText = m_boy->currentText();
        choice.girlText = m_girl->currentText();
        choice.classes.assign(m_classes.size(), false);
        for (size_t c = 1; c < m_classes.size(); ++c)
            choice.classes[c] = m_classes[c]->isChecked();
        exportToFile(m_session, m_prompter, choice);
    }
    QDialog::done(result);
}
