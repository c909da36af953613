/*
 * Gathers the export settings: the columns through TextColumnsBox, the texts written for boys and
 * girls, the classes to write, the encoding, and whether absences are written as a mark. The
 * encoding and the absence mark start from the stored preference. On OK, done builds an
 * ExportChoice, stores the preference, runs exportToFile and only then closes; Cancel writes
 * nothing.
 */
#include "scores/ui/TextExportDialog.h"

#include "data/Session.h"
#include "scores/TextExchange.h"
#include "scores/ui/TextColumnsBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace textexchange;

namespace {

// The box is editable and currentText is what gets written, so typed text is used as well as
// listed items.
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
    m_items = new TextColumnsBox(QStringLiteral("項目設定"), this);
    m_boy = sexTextBox({u"男"_qs, QString(), u"1"_qs, u"B"_qs}, u"boyTextBox"_qs, m_items);
    m_girl = sexTextBox({u"女"_qs, u"*"_qs, u"2"_qs, u"G"_qs}, u"girlTextBox"_qs, m_items);
    auto *sexTexts = new QHBoxLayout;
    sexTexts->addWidget(m_boy);
    sexTexts->addWidget(m_girl);
    // Item rows start at row 0 for item 1, so the sex texts sit beside the sex item in column 1.
    m_items->grid()->addLayout(sexTexts, Sex - 1, 1);

    auto *classGroup = new QGroupBox(QStringLiteral("書き込みクラス"), this);
    // A class count outside 0..MaxClasses is clamped, and a count of 0 makes no class boxes.
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 0, MaxClasses);
    // Classes fill columns of five: 12 classes need 3 columns and a minimum width of 3 * 45 + 40 =
    // 175. At least one column's width is kept even with no classes.
    const int columns = (classes + 4) / 5;
    classGroup->setMinimumSize(std::max(columns, 1) * 45 + 40, 5 * 22 + 30);
    // Slot 0 stays null because classes are numbered from 1.
    m_classes.assign(static_cast<size_t>(classes) + 1, nullptr);
    for (int c = 1; c <= classes; ++c) {
        auto *box = new QCheckBox(QStringLiteral("%1組").arg(c), classGroup);
        box->setChecked(true);
        // The boxes are placed by hand with no layout, hence the minimum size set on the group:
        // class 7 lands at x 75, y 42.
        box->setGeometry(((c - 1) / 5) * 45 + 30, ((c - 1) % 5) * 22 + 20, 50, 20);
        m_classes[static_cast<size_t>(c)] = box;
    }

    auto *write = new QPushButton(QStringLiteral("書き込み"), this);
    write->setObjectName(QStringLiteral("writeButton"));
    write->setDefault(true);
    connect(write, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *right = new QVBoxLayout;
    right->addWidget(classGroup);
    right->addWidget(makeEncodingGroup());
    right->addStretch();
    right->addWidget(write);
    right->addWidget(cancel);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_items);
    layout->addLayout(right);
}

QWidget *TextExportDialog::makeEncodingGroup()
{
    auto *group = new QGroupBox(QStringLiteral("文字コード"), this);
    auto *cp932 = new QRadioButton(QStringLiteral("シフトJIS"), group);
    cp932->setObjectName(QStringLiteral("cp932Button"));
    // Excel reads a UTF-8 file as UTF-8 only when it starts with the byte-order mark.
    m_utf8 = new QRadioButton(QStringLiteral("UTF-8（BOM付き）"), group);
    m_utf8->setObjectName(QStringLiteral("utf8Button"));
    const ExportPreference last = readExportPreference(m_session);
    (last.utf8 ? m_utf8 : cp932)->setChecked(true);
    // Written as "欠", an absence comes back as an absence when the file is read in.
    m_absentMark = new QCheckBox(QStringLiteral("欠席を「欠」で書く"), group);
    m_absentMark->setObjectName(QStringLiteral("absentMarkBox"));
    m_absentMark->setChecked(absentAsMarkByDefault(last, encoding()));
    // Connected after the initial ticks, so the stored choice stands at the start; switching
    // encoding later ticks the absence mark for UTF-8 and clears it for Shift JIS.
    connect(m_utf8, &QRadioButton::toggled, this,
            [this](bool utf8) { m_absentMark->setChecked(utf8); });
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(cp932);
    layout->addWidget(m_utf8);
    layout->addWidget(m_absentMark);
    return group;
}

ExportChoice::Encoding TextExportDialog::encoding() const
{
    return m_utf8->isChecked() ? ExportChoice::Encoding::Utf8WithBom
                               : ExportChoice::Encoding::Cp932;
}

void TextExportDialog::done(int result)
{
    if (result == QDialog::Accepted) {
        ExportChoice choice;
        choice.items = m_items->columns();
        choice.encoding = encoding();
        choice.absentAsMark = m_absentMark->isChecked();
        // The preference is stored before the file is written.
        rememberExportPreference(m_session, m_prompter, {m_utf8->isChecked(), choice.absentAsMark});
        choice.boyText = m_boy->currentText();
        choice.girlText = m_girl->currentText();
        // The class flags are the same size as m_classes, and slot 0 stays false.
        choice.classes.assign(m_classes.size(), false);
        for (size_t c = 1; c < m_classes.size(); ++c)
            choice.classes[c] = m_classes[c]->isChecked();
        // The export runs before the dialog closes.
        exportToFile(m_session, m_prompter, choice);
    }
    QDialog::done(result);
}
