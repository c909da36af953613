// The tabs and the button row of the report dialog: its widgets and their captions.
#include "data/Helpers.h"
#include "data/Session.h"
#include "reports/LevelTable.h"
#include "reports/ReportRun.h"
#include "reports/ui/ReportDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QButtonGroup *radioGroup(QGroupBox *box, const QStringList &captions, bool vertical = true)
{
    // Each button's id is its caption's index, so checkedId and idClicked give 0 for the first
    // caption. The layout is set on box, and the trailing stretch keeps the buttons packed at its
    // start.
    auto *group = new QButtonGroup(box);
    QBoxLayout *layout = vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(box))
                                  : static_cast<QBoxLayout *>(new QHBoxLayout(box));
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    layout->addStretch();
    return group;
}

QStringList monthCaptions()
{
    QStringList months;
    // Months 1 to 9 get full-width digits and 10 to 12 plain ones, for example １月 and 10月; entry 0
    // is month 1.
    for (int m = 1; m <= 12; ++m)
        months << (m < 10 ? FullWidthDigits(m) : QString::number(m)) + QStringLiteral("月");
    return months;
}

QStringList printItemCaptions()
{
    // collectLevelTable stores list row i in items[i + 1], so the order of these captions is the
    // order of the table.
    return {QStringLiteral("国語"),     QStringLiteral("社会"),     QStringLiteral("数学"),
            QStringLiteral("理科"),     QStringLiteral("英語"),     QStringLiteral("音楽"),
            QStringLiteral("美術"),     QStringLiteral("保健体育"), QStringLiteral("技術家庭"),
            QStringLiteral("三教科計"), QStringLiteral("五教科計")};
}

} // namespace

QWidget *ReportDialog::buildSettingsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    // reportBoxes is indexed by ReportKind value, and the objectName uses that index, not the
    // box's place on the tab.
    for (int i = 0; i < ReportSettings::Reports; ++i) {
        const auto report = static_cast<ReportKind>(i);
        QString caption = ReportCaption(report);
        // Reports not built yet keep their box and setting; the caption says so.
        if (!ReportAvailable(report))
            caption += QStringLiteral("（未対応）");
        reportBoxes[i] = new QCheckBox(caption, tab);
        reportBoxes[i]->setObjectName(QStringLiteral("reportBox%1").arg(i));
    }
    // The set's order on the sheet: cover, the three class lists, then the grade reports.
    for (int i : {0, 1, 2, 6, 3, 4, 5})
        layout->addWidget(reportBoxes[i]);
    classesLabel = new QLabel(tab);
    classesLabel->setObjectName(QStringLiteral("classesLabel"));
    // rankBasisLabel is written by the rank tab whenever a basis is clicked.
    rankBasisLabel = new QLabel(tab);
    rankBasisLabel->setObjectName(QStringLiteral("rankBasisLabel"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("クラス："), classesLabel);
    form->addRow(QStringLiteral("順位表："), rankBasisLabel);
    layout->addLayout(form);

    duplexBox = new QCheckBox(QStringLiteral("両面印刷"), tab);
    duplexBox->setObjectName(QStringLiteral("duplexBox"));
    copiesBox = new QSpinBox(tab);
    copiesBox->setObjectName(QStringLiteral("copiesBox"));
    // At least one copy; the suffix shows 部 after the number.
    copiesBox->setRange(1, 99);
    copiesBox->setSuffix(QStringLiteral(" 部"));
    auto *row = new QHBoxLayout;
    row->addWidget(duplexBox);
    row->addStretch();
    row->addWidget(copiesBox);
    layout->addLayout(row);
    layout->addStretch();
    return tab;
}

QWidget *ReportDialog::buildClassesTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    classGroup = new QGroupBox(QStringLiteral("クラス設定"), tab);
    // The count is clamped to 0..MaxClasses, so there are never more than MaxClasses class boxes.
    const int count = std::clamp(m_session.ClassCount.at(m_session.EditGrade), 0, MaxClasses);
    // Classes stand in columns of five, and (count + 4) / 5 rounds up: 7 classes need 2 columns,
    // and so do 10.
    const int columns = (count + 4) / 5;
    // The boxes are placed by hand rather than by a layout, so the group's minimum size must hold
    // them. It is at least one column wide even with no classes, and five 22-pixel rows high.
    classGroup->setMinimumSize(15 + 55 * std::max(columns, 1) + 10, 18 + 22 * 5 + 8);
    for (int i = 1; i <= count; ++i) {
        auto *box = new QCheckBox(QString::number(i) + QStringLiteral("組"), classGroup);
        box->setObjectName(QStringLiteral("classBox%1").arg(i));
        // Class i goes to column (i − 1) / 5 and row (i − 1) % 5; class 7 lands at x 70, y 40.
        box->setGeometry(15 + 55 * ((i - 1) / 5), 18 + 22 * ((i - 1) % 5), 50, 20);
        classBoxes.push_back(box);
    }
    allClassesButton = new QPushButton(QStringLiteral("全クラス"), tab);
    allClassesButton->setObjectName(QStringLiteral("allClassesButton"));
    connect(allClassesButton, &QPushButton::clicked, this, &ReportDialog::toggleAllClasses);
    layout->addWidget(classGroup);
    layout->addWidget(allClassesButton, 0, Qt::AlignLeft);
    layout->addStretch();
    return tab;
}

QWidget *ReportDialog::buildRankTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *box = new QGroupBox(QStringLiteral("順位表　ソート　基準"), tab);
    rankBasisGroup = radioGroup(
        box, {QStringLiteral("３教科"), QStringLiteral("５教科"), QStringLiteral("全教科")});
    // Only a click updates the label; checking a button from code emits no idClicked.
    connect(rankBasisGroup, &QButtonGroup::idClicked, this,
            [this](int id) { rankBasisLabel->setText(rankBasisGroup->button(id)->text()); });
    layout->addWidget(box);
    layout->addStretch();
    return tab;
}

QWidget *ReportDialog::buildSheetTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
    auto *paperBox = new QGroupBox(QStringLiteral("用紙"), tab);
    // A horizontal group: id 0 is B5 and id 1 is A4.
    paperGroup = radioGroup(paperBox, {QStringLiteral("Ｂ５"), QStringLiteral("Ａ４")}, false);
    parentNameBox = new QGroupBox(QStringLiteral("保護者名"), tab);
    parentNameGroup =
        radioGroup(parentNameBox, {QStringLiteral("保護者名＋印"), QStringLiteral("保護者名のみ"),
                                   QStringLiteral("印のみ")});
    auto *reflectionBox = new QGroupBox(QStringLiteral("反省・感想欄"), tab);
    reflectionGroup =
        radioGroup(reflectionBox, {QStringLiteral("あり"), QStringLiteral("なし")}, false);
    // The parent-name choice applies only with a reflection column: id 0 (あり) enables its box, and
    // id 1 greys it.
    connect(reflectionGroup, &QButtonGroup::idClicked, this,
            [this](int id) { parentNameBox->setEnabled(id == 0); });

    gradeCombo = new QComboBox(tab);
    // The combos are editable, so their text may be something that is not in the item list.
    gradeCombo->setEditable(true);
    gradeCombo->addItems(
        {QStringLiteral("第１学年"), QStringLiteral("第２学年"), QStringLiteral("第３学年")});
    eraCombo = new QComboBox(tab);
    eraCombo->setEditable(true);
    eraCombo->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
    yearBox = new QSpinBox(tab);
    // The year number, 1 to 99, sits between the era and 年.
    yearBox->setRange(1, 99);
    monthCombo = new QComboBox(tab);
    monthCombo->setEditable(true);
    monthCombo->addItems(monthCaptions());
    auto *date = new QHBoxLayout;
    date->addWidget(gradeCombo);
    date->addWidget(eraCombo);
    date->addWidget(yearBox);
    date->addWidget(new QLabel(QStringLiteral("年"), tab));
    date->addWidget(monthCombo);
    date->addStretch();

    layout->addWidget(paperBox);
    layout->addWidget(parentNameBox);
    layout->addWidget(reflectionBox);
    layout->addLayout(date);
    layout->addStretch();
    return tab;
}

QWidget *ReportDialog::buildCoverTab()
{
    auto *tab = new QWidget;
    auto *form = new QFormLayout(tab);
    coverTitleEdit = new QLineEdit(tab);
    coverTitleEdit->setObjectName(QStringLiteral("coverTitleEdit"));
    schoolEdit = new QLineEdit(tab);
    schoolEdit->setObjectName(QStringLiteral("schoolEdit"));
    remarksEdit = new QPlainTextEdit(tab);
    remarksEdit->setObjectName(QStringLiteral("remarksEdit"));
    auto *school = new QHBoxLayout;
    school->addWidget(schoolEdit);
    // 中学校 is a fixed label after the edit, so only the name itself is typed.
    school->addWidget(new QLabel(QStringLiteral("中学校"), tab));
    form->addRow(QStringLiteral("表紙タイトル"), coverTitleEdit);
    form->addRow(QStringLiteral("学校名"), school);
    form->addRow(QStringLiteral("備　　考"), remarksEdit);
    return tab;
}

QWidget *ReportDialog::buildLevelsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QHBoxLayout(tab);
    auto *left = new QVBoxLayout;
    levelCountBox = new QSpinBox(tab);
    levelCountBox->setObjectName(QStringLiteral("levelCountBox"));
    // At least one level and at most LevelTable::MaxLevels.
    levelCountBox->setRange(1, LevelTable::MaxLevels);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("段階数"), tab));
    count->addWidget(levelCountBox);
    count->addStretch();
    // The grid starts with no rows; showLevelTable builds them.
    levelGrid = new QTableWidget(0, 2, tab);
    levelGrid->setObjectName(QStringLiteral("levelGrid"));
    levelGrid->setHorizontalHeaderLabels({QStringLiteral("階級"), QStringLiteral("％")});
    levelGrid->verticalHeader()->hide();
    levelGrid->verticalHeader()->setDefaultSectionSize(18);
    levelGrid->horizontalHeader()->setDefaultSectionSize(50);
    levelGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // No inline editor ever opens, so typing reaches the cells only through eventFilter and
    // levelKey.
    levelGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The width is two fixed 50-pixel columns, plus both frame edges and 18 more pixels.
    levelGrid->setFixedWidth(2 * 50 + levelGrid->frameWidth() * 2 + 18);
    levelGrid->installEventFilter(this);
    // Moving to another cell ends the typing run, so the next digit is not taken as part of the
    // previous cell's text.
    connect(levelGrid, &QTableWidget::currentCellChanged, this, [this] { m_typing.stop(); });
    evenSplitButton = new QPushButton(QStringLiteral("均等配分"), tab);
    evenSplitButton->setObjectName(QStringLiteral("evenSplitButton"));
    connect(evenSplitButton, &QPushButton::clicked, this,
            [this] { showLevelTable(EvenLevelBounds(levelCountBox->value())); });
    connect(levelCountBox, &QSpinBox::valueChanged, this,
            [this](int n) { showLevelTable(ResizedLevelBounds(levelBounds(), n)); });
    left->addLayout(count);
    left->addWidget(levelGrid, 1);
    left->addWidget(evenSplitButton);

    auto *items = new QGroupBox(QStringLiteral("印刷項目"), tab);
    auto *itemsLayout = new QVBoxLayout(items);
    printItemsList = new QListWidget(items);
    printItemsList->setObjectName(QStringLiteral("printItemsList"));
    for (const QString &caption : printItemCaptions()) {
        auto *item = new QListWidgetItem(caption, printItemsList);
        // Items are checkable by the user and start unchecked; collectLevelTable reads their check
        // state.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    itemsLayout->addWidget(printItemsList);
    layout->addLayout(left);
    layout->addWidget(items, 1);
    return tab;
}

QLayout *ReportDialog::buildButtonRow()
{
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // autoDefault is off on every button, so a focused button does not take Enter for itself.
        b->setAutoDefault(false);
        return b;
    };
    printButton = button(QStringLiteral("printButton"), QStringLiteral("印刷"));
    // Print is the default button: Enter in the dialog prints unless a focused widget takes the
    // key.
    printButton->setDefault(true);
    previewButton = button(QStringLiteral("previewButton"), QStringLiteral("プレビュー"));
    pdfButton = button(QStringLiteral("pdfButton"), QStringLiteral("PDFに保存"));
    printerSetupButton = button(QStringLiteral("printerSetupButton"), QStringLiteral("印刷設定"));
    saveButton = button(QStringLiteral("saveButton"), QStringLiteral("設定保存"));
    // &C makes Alt+C press Close.
    closeButton = button(QStringLiteral("closeButton"), QStringLiteral("閉じる(&C)"));
    connect(printButton, &QPushButton::clicked, this, &ReportDialog::print);
    connect(previewButton, &QPushButton::clicked, this, &ReportDialog::preview);
    connect(pdfButton, &QPushButton::clicked, this, &ReportDialog::saveAsPdf);
    connect(printerSetupButton, &QPushButton::clicked, this, &ReportDialog::setUpPrinter);
    connect(saveButton, &QPushButton::clicked, this, &ReportDialog::saveSettings);
    // QDialog::reject is virtual, so this reaches ReportDialog::reject and its question about
    // saving, just as Escape does.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    for (QPushButton *b :
         {printButton, previewButton, pdfButton, printerSetupButton, saveButton, closeButton})
        row->addWidget(b);
    return row;
}
