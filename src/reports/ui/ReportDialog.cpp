#include "reports/ui/ReportDialog.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"
#include "printing/ui/PrintOutput.h"
#include "printing/ui/PrintProgressDialog.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "printing/ui/PrinterTarget.h"
#include "reports/ReportRun.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int LevelColumn = 0;
constexpr int PercentColumn = 1;
constexpr int LabelWidthLimit = 160;

const std::array<int, 3> RankBases = {3, 5, 9};

QButtonGroup *radioGroup(QGroupBox *box, const QStringList &captions, bool vertical = true)
{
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
    for (int m = 1; m <= 12; ++m)
        months << (m < 10 ? FullWidthDigits(m) : QString::number(m)) + QStringLiteral("月");
    return months;
}

QStringList printItemCaptions()
{
    return {QStringLiteral("国語"),     QStringLiteral("社会"),     QStringLiteral("数学"),
            QStringLiteral("理科"),     QStringLiteral("英語"),     QStringLiteral("音楽"),
            QStringLiteral("美術"),     QStringLiteral("保健体育"), QStringLiteral("技術家庭"),
            QStringLiteral("三教科計"), QStringLiteral("五教科計")};
}

// A cell that is not a number counts as 0.
int percentOf(const QTableWidgetItem *item)
{
    return item ? item->text().toInt() : 0;
}

} // namespace

// Shows the run's status texts in the dialog's status line and passes everything
// else to the program's prompter.
class ReportDialog::StatusPrompter : public Prompter
{
public:
    StatusPrompter(Prompter &inner, QLabel *&label) : m_inner(inner), m_label(label) {}

    void message(const QString &text) override { m_inner.message(text); }
    Answer ask(const QString &text, Buttons buttons) override { return m_inner.ask(text, buttons); }
    Answer askSafely(const QString &text, Buttons buttons) override
    {
        return m_inner.askSafely(text, buttons);
    }
    void beep() override { m_inner.beep(); }
    void status(const QString &text) override
    {
        m_inner.status(text);
        if (m_label) {
            m_label->setText(text);
            m_label->repaint();
        }
    }
    QString chooseOpenFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_inner.chooseOpenFile(caption, folder, filter);
    }
    QString chooseSaveFile(const QString &caption, const QString &folder,
                           const QString &filter) override
    {
        return m_inner.chooseSaveFile(caption, folder, filter);
    }
    QString chooseFolder(const QString &caption, const QString &folder) override
    {
        return m_inner.chooseFolder(caption, folder);
    }

private:
    Prompter &m_inner;
    QLabel *&m_label;
};

ReportDialog::ReportDialog(Session &session, Prompter &prompter, const QString &testName,
                           QWidget *parent)
    : QDialog(parent), m_session(session),
      m_prompter(std::make_unique<StatusPrompter>(prompter, statusLabel)), m_testName(testName)
{
    setObjectName(QStringLiteral("ReportDialog"));
    setWindowTitle(QStringLiteral("成績一覧表　印刷"));

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("reportPages"));
    pages->addTab(buildSettingsTab(), QStringLiteral("印刷設定"));
    pages->addTab(buildClassesTab(), QStringLiteral("クラス別指定"));
    pages->addTab(buildRankTab(), QStringLiteral("順位表"));
    pages->addTab(buildSheetTab(), QStringLiteral("度数分布表"));
    pages->addTab(buildCoverTab(), QStringLiteral("配布表紙"));
    pages->addTab(buildLevelsTab(), QStringLiteral("相対階級"));

    statusLabel = new QLabel(this);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    statusLabel->setAutoFillBackground(true);
    statusLabel->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: aqua; font-weight: bold; }"));
    statusLabel->setMinimumHeight(20);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addWidget(statusLabel);
    layout->addLayout(buildButtonRow());

    connect(pages, &QTabWidget::currentChanged, this, &ReportDialog::tabChanged);
    LoadReportSettings(session, *m_prompter, QDate::currentDate(), m_settings);
    // A grade whose print.dat chooses no class (a new grade) starts with every class:
    // the class reports would otherwise stop the first print.
    if (ChosenClasses(m_session, m_settings.classChosen).empty()) {
        for (size_t i = 1; i <= classBoxes.size(); ++i)
            m_settings.classChosen[i] = true;
    }
    initControls();
    m_savedSettings = collectSettings();
    m_savedLevels = collectLevelTable();
}

QString ReportDialog::SaveChangesQuestion()
{
    return QStringLiteral("印刷の設定が変更されています。\n保存しますか？");
}

void ReportDialog::reject()
{
    // The window stays while its run draws: the run finishes or is stopped with 中止.
    if (!closeButton->isEnabled())
        return;
    if (pages->currentIndex() == ClassesTab)
        storeClassBoxes();
    if ((collectSettings() != m_savedSettings || collectLevelTable() != m_savedLevels) &&
        m_prompter->ask(SaveChangesQuestion(), Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
        saveSettings();
    QDialog::reject();
}

ReportDialog::~ReportDialog() = default;

QWidget *ReportDialog::buildSettingsTab()
{
    auto *tab = new QWidget;
    auto *layout = new QVBoxLayout(tab);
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
    const int count = std::clamp(m_session.ClassCount.at(m_session.EditGrade), 0, MaxClasses);
    const int columns = (count + 4) / 5;
    classGroup->setMinimumSize(15 + 55 * std::max(columns, 1) + 10, 18 + 22 * 5 + 8);
    for (int i = 1; i <= count; ++i) {
        auto *box = new QCheckBox(QString::number(i) + QStringLiteral("組"), classGroup);
        box->setObjectName(QStringLiteral("classBox%1").arg(i));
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
    paperGroup = radioGroup(paperBox, {QStringLiteral("Ｂ５"), QStringLiteral("Ａ４")}, false);
    parentNameBox = new QGroupBox(QStringLiteral("保護者名"), tab);
    parentNameGroup =
        radioGroup(parentNameBox, {QStringLiteral("保護者名＋印"), QStringLiteral("保護者名のみ"),
                                   QStringLiteral("印のみ")});
    auto *reflectionBox = new QGroupBox(QStringLiteral("反省・感想欄"), tab);
    reflectionGroup =
        radioGroup(reflectionBox, {QStringLiteral("あり"), QStringLiteral("なし")}, false);
    connect(reflectionGroup, &QButtonGroup::idClicked, this,
            [this](int id) { parentNameBox->setEnabled(id == 0); });

    gradeCombo = new QComboBox(tab);
    gradeCombo->setEditable(true);
    gradeCombo->addItems(
        {QStringLiteral("第１学年"), QStringLiteral("第２学年"), QStringLiteral("第３学年")});
    eraCombo = new QComboBox(tab);
    eraCombo->setEditable(true);
    eraCombo->addItems({QStringLiteral("平成"), QStringLiteral("令和")});
    yearBox = new QSpinBox(tab);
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
    levelCountBox->setRange(1, LevelTable::MaxLevels);
    auto *count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("段階数"), tab));
    count->addWidget(levelCountBox);
    count->addStretch();
    levelGrid = new QTableWidget(0, 2, tab);
    levelGrid->setObjectName(QStringLiteral("levelGrid"));
    levelGrid->setHorizontalHeaderLabels({QStringLiteral("階級"), QStringLiteral("％")});
    levelGrid->verticalHeader()->hide();
    levelGrid->verticalHeader()->setDefaultSectionSize(18);
    levelGrid->horizontalHeader()->setDefaultSectionSize(50);
    levelGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    levelGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    levelGrid->setFixedWidth(2 * 50 + levelGrid->frameWidth() * 2 + 18);
    levelGrid->installEventFilter(this);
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
        b->setAutoDefault(false);
        return b;
    };
    printButton = button(QStringLiteral("printButton"), QStringLiteral("印刷"));
    printButton->setDefault(true);
    previewButton = button(QStringLiteral("previewButton"), QStringLiteral("プレビュー"));
    pdfButton = button(QStringLiteral("pdfButton"), QStringLiteral("PDFに保存"));
    printerSetupButton = button(QStringLiteral("printerSetupButton"), QStringLiteral("印刷設定"));
    saveButton = button(QStringLiteral("saveButton"), QStringLiteral("設定保存"));
    closeButton = button(QStringLiteral("closeButton"), QStringLiteral("閉じる(&C)"));
    connect(printButton, &QPushButton::clicked, this, &ReportDialog::print);
    connect(previewButton, &QPushButton::clicked, this, &ReportDialog::preview);
    connect(pdfButton, &QPushButton::clicked, this, &ReportDialog::saveAsPdf);
    connect(printerSetupButton, &QPushButton::clicked, this, &ReportDialog::setUpPrinter);
    connect(saveButton, &QPushButton::clicked, this, &ReportDialog::saveSettings);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    auto *row = new QHBoxLayout;
    for (QPushButton *b :
         {printButton, previewButton, pdfButton, printerSetupButton, saveButton, closeButton})
        row->addWidget(b);
    return row;
}

void ReportDialog::initControls()
{
    duplexBox->setEnabled(printing::CurrentPrinter().canDuplex());
    for (int i = 0; i < ReportSettings::Reports; ++i)
        reportBoxes[i]->setChecked(m_settings.reportChosen[i]);
    for (size_t i = 0; i < classBoxes.size(); ++i)
        classBoxes[i]->setChecked(m_settings.classChosen[i + 1]);
    const auto basis = std::find(RankBases.begin(), RankBases.end(), m_settings.rankBasis);
    rankBasisGroup->button(basis == RankBases.end() ? 2 : int(basis - RankBases.begin()))
        ->setChecked(true);
    rankBasisLabel->setText(rankBasisGroup->checkedButton()->text());
    duplexBox->setChecked(m_settings.duplex);
    copiesBox->setValue(m_settings.copies);
    paperGroup->button(m_settings.sheetPaper == QLatin1String("B5") ? 0 : 1)->setChecked(true);
    parentNameGroup->button(m_settings.parentNameIndex)->setChecked(true);
    reflectionGroup->button(m_settings.reflectionColumn ? 0 : 1)->setChecked(true);
    parentNameBox->setEnabled(m_settings.reflectionColumn);
    gradeCombo->setCurrentText(m_settings.gradeText);
    eraCombo->setCurrentText(m_settings.eraText);
    yearBox->setValue(m_settings.eraYear);
    monthCombo->setCurrentText(m_settings.monthText);
    coverTitleEdit->setText(DefaultCoverTitle(m_session.EditGrade, m_testName));
    schoolEdit->setText(m_settings.schoolName);
    remarksEdit->setPlainText(m_settings.remarks.split(QLatin1Char('|')).join(QLatin1Char('\n')));

    const LevelTable table = LevelTableOf(m_session);
    {
        const QSignalBlocker blocker(levelCountBox);
        levelCountBox->setValue(table.count());
    }
    showLevelTable(table.bounds);
    for (int i = 0; i < DisplayItems; ++i)
        printItemsList->item(i)->setCheckState(table.items[i + 1] ? Qt::Checked : Qt::Unchecked);
    showChosenClasses();
}

ReportSettings ReportDialog::collectSettings() const
{
    ReportSettings s = m_settings;
    for (int i = 0; i < ReportSettings::Reports; ++i)
        s.reportChosen[i] = reportBoxes[i]->isChecked();
    // The class boxes are the truth while their tab is shown; otherwise what was stored.
    if (pages->currentIndex() == ClassesTab) {
        for (size_t i = 0; i < classBoxes.size(); ++i)
            s.classChosen[i + 1] = classBoxes[i]->isChecked();
    }
    s.rankBasis = RankBases[std::max(rankBasisGroup->checkedId(), 0)];
    s.duplex = duplexBox->isChecked();
    s.copies = copiesBox->value();
    s.sheetPaper = paperGroup->checkedId() == 0 ? QStringLiteral("B5") : QStringLiteral("A4");
    s.parentNameIndex = std::max(parentNameGroup->checkedId(), 0);
    s.reflectionColumn = reflectionGroup->checkedId() != 1;
    s.gradeText = gradeCombo->currentText();
    s.eraText = eraCombo->currentText();
    s.eraYear = yearBox->value();
    s.monthText = monthCombo->currentText();
    s.schoolName = schoolEdit->text();
    s.remarks = remarksEdit->toPlainText().split(QLatin1Char('\n')).join(QLatin1Char('|'));
    return s;
}

LevelTable ReportDialog::collectLevelTable() const
{
    LevelTable table;
    table.bounds = levelBounds();
    table.items = {};
    for (int i = 0; i < DisplayItems; ++i)
        table.items[i + 1] = printItemsList->item(i)->checkState() == Qt::Checked;
    return table;
}

std::vector<int> ReportDialog::levelBounds() const
{
    std::vector<int> bounds;
    for (int row = 0; row < levelGrid->rowCount(); ++row)
        bounds.push_back(percentOf(levelGrid->item(row, PercentColumn)));
    return bounds;
}

void ReportDialog::showLevelTable(const std::vector<int> &bounds)
{
    m_typing.stop();
    levelGrid->setRowCount(static_cast<int>(bounds.size()));
    QFont bold = levelGrid->font();
    bold.setBold(true);
    for (int row = 0; row < levelGrid->rowCount(); ++row) {
        auto *letter = new QTableWidgetItem(FullWidthLetters(QString(QChar('A' + row))));
        letter->setFlags(Qt::ItemIsEnabled);
        letter->setFont(bold);
        letter->setTextAlignment(Qt::AlignCenter);
        levelGrid->setItem(row, LevelColumn, letter);
        auto *percent = new QTableWidgetItem(QString::number(bounds[row]));
        percent->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        levelGrid->setItem(row, PercentColumn, percent);
    }
}

bool ReportDialog::levelTableIncreases()
{
    if (FirstNonIncreasingRow(levelBounds()) == 0)
        return true;
    m_prompter->beep();
    m_prompter->message(LevelTableOrderMessage());
    return false;
}

bool ReportDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == levelGrid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        return levelKey(key->key(), key->text());
    }
    return QDialog::eventFilter(watched, event);
}

// The typing rules of the percentage cells; true when the key was taken.
bool ReportDialog::levelKey(int key, const QString &text)
{
    const int row = levelGrid->currentRow();
    if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Left ||
        key == Qt::Key_Right) {
        m_typing.stop();
        return false;
    }
    if (row < 0)
        return false;
    QTableWidgetItem *cell = levelGrid->item(row, PercentColumn);
    if (key == Qt::Key_Delete) {
        for (QTableWidgetItem *item : levelGrid->selectedItems()) {
            if (item->column() == PercentColumn)
                item->setText(QString());
        }
        cell->setText(QString());
        return true;
    }
    if (key == Qt::Key_Backspace) {
        m_typing.text = cell->text();
        m_typing.erase();
        cell->setText(m_typing.text);
        return true;
    }
    if (text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) {
        if (m_typing.typing)
            m_typing.text = cell->text();
        m_typing.typeDigit(text[0]);
        cell->setText(m_typing.text);
        return true;
    }
    // Nothing else is typed into the table; Enter, Escape and the like go on.
    return !text.isEmpty() && text[0].isPrint();
}

void ReportDialog::tabChanged(int index)
{
    // After a tab change, refused or not, the next digit starts a fresh entry.
    m_typing.stop();
    if (m_currentTab == LevelsTab && index != LevelsTab && !levelTableIncreases()) {
        const QSignalBlocker blocker(pages);
        pages->setCurrentIndex(LevelsTab);
        return;
    }
    if (m_currentTab == ClassesTab)
        storeClassBoxes();
    if (index == ClassesTab) {
        for (size_t i = 0; i < classBoxes.size(); ++i)
            classBoxes[i]->setChecked(m_settings.classChosen[i + 1]);
    }
    if (index == SettingsTab)
        showChosenClasses();
    m_currentTab = index;
}

void ReportDialog::storeClassBoxes()
{
    for (size_t i = 0; i < classBoxes.size(); ++i)
        m_settings.classChosen[i + 1] = classBoxes[i]->isChecked();
}

void ReportDialog::showChosenClasses()
{
    const QString text = ChosenClassesText(ChosenClasses(m_session, m_settings.classChosen));
    QFont font = classesLabel->font();
    font.setPointSize(9);
    const int width = QFontMetrics(font).horizontalAdvance(text);
    // A long list shrinks to fit the label rather than being cut off.
    if (width > LabelWidthLimit)
        font.setPixelSize(LabelWidthLimit / int(text.size()) * 2 + 1);
    classesLabel->setFont(font);
    classesLabel->setText(text);
}

void ReportDialog::toggleAllClasses()
{
    if (classBoxes.empty())
        return;
    const bool check = !classBoxes.front()->isChecked();
    for (QCheckBox *box : classBoxes)
        box->setChecked(check);
}

void ReportDialog::saveSettings()
{
    if (pages->currentIndex() == ClassesTab)
        storeClassBoxes();
    m_settings = collectSettings();
    const bool settingsSaved = SaveReportSettings(m_session, *m_prompter, m_settings);
    StoreLevelTable(m_session, collectLevelTable());
    if (WriteSheetData(m_session, *m_prompter) && settingsSaved) {
        m_savedSettings = m_settings;
        m_savedLevels = collectLevelTable();
    }
}

void ReportDialog::setUpPrinter()
{
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    ApplyPrintSettings(m_session, printer);
    if (!printer.hasPrinter()) {
        m_prompter->message(QStringLiteral("プリンタがインストールされていません。"));
        return;
    }
    printing::PrinterSetupDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted)
        TakePrintSettings(m_session, printer);
    duplexBox->setEnabled(printer.canDuplex());
}

void ReportDialog::setBusy(bool busy)
{
    for (QPushButton *b :
         {printButton, previewButton, pdfButton, printerSetupButton, saveButton, closeButton})
        b->setEnabled(!busy);
}

ReportRunOptions ReportDialog::runOptions() const
{
    ReportRunOptions options;
    options.settings = collectSettings();
    options.levels = collectLevelTable();
    options.cover = CoverPageOf(options.settings, coverTitleEdit->text());
    return options;
}

bool ReportDialog::run(printing::PrintTarget &target, bool toScreen)
{
    if (pages->currentIndex() == ClassesTab)
        storeClassBoxes();
    if (!levelTableIncreases()) {
        pages->setCurrentIndex(LevelsTab);
        return false;
    }
    ReportRunOptions options = runOptions();
    options.toScreen = toScreen;
    // The status line keeps each report's own text; the count of the run and its 中止
    // are in the progress window beside the dialog.
    printing::PrintProgressDialog progress(this);
    progress.setWindowModality(Qt::NonModal);
    progress.show();
    options.progress = [&progress](const RunProgress &done) {
        progress.textLabel->setText(QStringLiteral("%1 / %2 部門　%3 ページ")
                                        .arg(done.documentsDone)
                                        .arg(done.documents)
                                        .arg(done.pagesDone));
        progress.setPageCount(done.documents);
        progress.advance(done.documentsDone);
    };
    options.stopRequested = [&progress] { return progress.aborted(); };
    setBusy(true);
    const bool printed = RunReports(m_session, *m_prompter, target, options);
    statusLabel->clear();
    setBusy(false);
    return printed;
}

printing::PrintRequest ReportDialog::printRequest()
{
    printing::PrintRequest request;
    request.title = windowTitle();
    request.folder = m_session.GradePath;
    request.fileName = printing::ProposedPdfName(m_session.EditYear, m_session.EditGrade,
                                                 m_testName, QStringLiteral("成績一覧表"));
    request.job = [this](printing::PrintTarget &target) { return run(target, true); };
    request.print = [this] { print(); };
    return request;
}

void ReportDialog::print()
{
    if (m_testTarget) {
        run(*m_testTarget, false);
        return;
    }
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    ApplyPrintSettings(m_session, printer, duplexBox->isChecked());
    if (!printing::PrinterReadyOrPdf(printer, *m_prompter, printRequest()))
        return;
    printing::PrinterTarget target(printer);
    run(target, false);
}

void ReportDialog::saveAsPdf()
{
    printing::SaveAsPdf(*m_prompter, printRequest());
}

void ReportDialog::preview()
{
    // The preview draws the pages with the same report code the printer gets.
    printing::ShowPrintPreview(this, *m_prompter, printRequest());
}
