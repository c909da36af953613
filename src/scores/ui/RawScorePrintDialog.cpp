#include "scores/ui/RawScorePrintDialog.h"
#include "data/Session.h"
#include "platform/Prompter.h"
#include "printing/PrintProgress.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "printing/ui/PrinterTarget.h"

#include <QApplication>
#include <QButtonGroup>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The range of the program run: kept between openings of the dialog.
std::optional<SlipRangeChoice> &rememberedRange()
{
    static std::optional<SlipRangeChoice> range;
    return range;
}

// The first run's numbers are those of the grade's first and last slot.
SlipRangeChoice initialRange(const Session &session)
{
    SlipRangeChoice choice;
    const int slotTotal =
        std::min<int>(session.slotCount(), static_cast<int>(session.Students.size()) - 1);
    if (slotTotal >= 1) {
        const int first = session.Students[1].ClassNo[session.EditGrade] % 100;
        const int last =
            session.Students[static_cast<size_t>(slotTotal)].ClassNo[session.EditGrade] % 100;
        choice.fromNumber = std::clamp(first, 1, 99);
        choice.toNumber = std::clamp(last, 1, 99);
    }
    return choice;
}

QButtonGroup *radioGroup(QWidget *parent, QGridLayout *grid, int row, int column,
                         const QString &caption, const QStringList &items)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QHBoxLayout(box);
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], box);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    grid->addWidget(box, row, column);
    return group;
}

QSpinBox *offsetBox(QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setRange(-999, 999);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

QGroupBox *offsetGroup(QWidget *parent, const QString &caption, QSpinBox *down, QSpinBox *right)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QHBoxLayout(box);
    layout->addWidget(new QLabel(QStringLiteral("縦"), box));
    layout->addWidget(down);
    layout->addWidget(new QLabel(QStringLiteral("横"), box));
    layout->addWidget(right);
    return box;
}

void paintSwatch(QToolButton *swatch, const QColor &color)
{
    swatch->setProperty("swatchColor", color);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

QColor swatchColor(const QToolButton *swatch)
{
    return swatch->property("swatchColor").value<QColor>();
}

// The progress of a long run with its 中止 button; the run stops before the next page.
class ProgressWindow : public printing::PrintProgress
{
public:
    explicit ProgressWindow(QWidget *owner)
        : m_dialog(QStringLiteral("　素点を印刷しています。"), QStringLiteral("中止"), 0, 100,
                   owner)
    {
        m_dialog.setWindowTitle(QStringLiteral("印刷中"));
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.setMinimumDuration(0);
        m_dialog.adjustSize();
        // Right edge at the owner's right edge, top at its bottom.
        const QRect frame = owner->frameGeometry();
        m_dialog.move(frame.right() - m_dialog.width(), frame.bottom());
        m_dialog.show();
    }

    bool advance(int percent) override
    {
        m_dialog.setValue(percent);
        QApplication::processEvents();
        return !m_dialog.wasCanceled();
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

RawScorePrintDialog::RawScorePrintDialog(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter),
      m_chooseColor([this](const QColor &initial) -> std::optional<QColor> {
          const QColor chosen = QColorDialog::getColor(initial, this);
          return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
      })
{
    setWindowTitle(QStringLiteral("素点印刷 設定"));
    buildControls();
    m_settings = LoadRawScoreSlipSettings(m_session, m_prompter);
    showSettings(m_settings);
    if (!rememberedRange())
        rememberedRange() = initialRange(m_session);
    RadioButton1->setChecked(true);
}

void RawScorePrintDialog::buildControls()
{
    auto *grid = new QGridLayout(this);
    RadioGroup1 = radioGroup(this, grid, 0, 0, QStringLiteral("順位印刷"),
                             {QStringLiteral("しない"), QStringLiteral("する")});
    RadioGroup2 = radioGroup(this, grid, 0, 1, QStringLiteral("反省・感想欄"),
                             {QStringLiteral("あ　り"), QStringLiteral("な　し")});
    RadioGroup3 = radioGroup(this, grid, 1, 0, QStringLiteral("逆順印刷"),
                             {QStringLiteral("す　る"), QStringLiteral("しない")});
    RadioGroup4 = radioGroup(this, grid, 1, 1, QStringLiteral("用紙"),
                             {QStringLiteral("Ｂ５"), QStringLiteral("Ａ４")});
    rgRelative = radioGroup(this, grid, 2, 0, QStringLiteral("段階表示"),
                            {QStringLiteral("段階表示しない"), QStringLiteral("段階表示する")});

    SpinEdit1 = offsetBox(this);
    SpinEdit2 = offsetBox(this);
    SpinEdit3 = offsetBox(this);
    SpinEdit4 = offsetBox(this);
    grid->addWidget(offsetGroup(this, QStringLiteral("得点　位置調整"), SpinEdit1, SpinEdit2), 3,
                    0);
    grid->addWidget(offsetGroup(this, QStringLiteral("氏名　位置調整"), SpinEdit3, SpinEdit4), 3,
                    1);

    auto *range = new QGroupBox(QStringLiteral("印刷　範囲"), this);
    auto *rangeLayout = new QGridLayout(range);
    RadioButton1 = new QRadioButton(QStringLiteral("すべて"), range);
    RadioButton2 = new QRadioButton(QStringLiteral("範囲指定"), range);
    ComboBox1 = new QComboBox(range);
    ComboBox2 = new QComboBox(range);
    const int classes = std::clamp(m_session.ClassCount[m_session.EditGrade], 1, MaxClasses);
    for (int c = 1; c <= classes; ++c) {
        ComboBox1->addItem(QString::number(c));
        ComboBox2->addItem(QString::number(c));
    }
    SpinEdit5 = new QSpinBox(range);
    SpinEdit6 = new QSpinBox(range);
    for (QSpinBox *spin : {SpinEdit5, SpinEdit6})
        spin->setRange(1, 99);
    rangeLayout->addWidget(RadioButton1, 0, 0);
    rangeLayout->addWidget(RadioButton2, 1, 0);
    rangeLayout->addWidget(ComboBox1, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("組"), range), 1, 2);
    rangeLayout->addWidget(SpinEdit5, 1, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral("番から"), range), 1, 4);
    rangeLayout->addWidget(ComboBox2, 2, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("組"), range), 2, 2);
    rangeLayout->addWidget(SpinEdit6, 2, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral("番まで"), range), 2, 4);
    grid->addWidget(range, 4, 0, 1, 2);

    auto *colours = new QGroupBox(QStringLiteral("文字色"), this);
    auto *colourLayout = new QHBoxLayout(colours);
    auto swatch = [&](const QString &caption, const QString &name) {
        colourLayout->addWidget(new QLabel(caption, colours));
        auto *button = new QToolButton(colours);
        button->setObjectName(name);
        button->setFixedSize(24, 20);
        colourLayout->addWidget(button);
        connect(button, &QToolButton::clicked, this, [this, button] { pickColor(button); });
        return button;
    };
    ColorName1 = swatch(QStringLiteral("氏名"), QStringLiteral("ColorName1"));
    ColorScore1 = swatch(QStringLiteral("得点"), QStringLiteral("ColorScore1"));
    ColorRank1 = swatch(QStringLiteral("順位"), QStringLiteral("ColorRank1"));
    ColorGrade1 = swatch(QStringLiteral("階級"), QStringLiteral("ColorGrade1"));
    DefaultButton = new QPushButton(QStringLiteral("デフォルト"), colours);
    colourLayout->addWidget(DefaultButton);
    grid->addWidget(colours, 2, 1);

    auto *buttons = new QHBoxLayout;
    BitBtn4 = new QPushButton(QStringLiteral("印刷設定"), this);
    BitBtn4->setToolTip(QStringLiteral("設定を保存します。"));
    BitBtn1 = new QPushButton(QStringLiteral("印刷"), this);
    BitBtn2 = new QPushButton(QStringLiteral("閉じる"), this);
    for (QPushButton *b : {BitBtn4, BitBtn1, BitBtn2})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(DefaultButton, &QPushButton::clicked, this, [this] {
        const RawScoreSlipSettings defaults;
        paintSwatch(ColorName1, defaults.nameColor);
        paintSwatch(ColorScore1, defaults.scoreColor);
        paintSwatch(ColorRank1, defaults.rankColor);
        paintSwatch(ColorGrade1, defaults.levelColor);
    });
    connect(BitBtn4, &QPushButton::clicked, this, [this] {
        printing::PrinterSetupDialog setup(printing::CurrentPrinter(), this);
        setup.exec();
    });
    connect(BitBtn1, &QPushButton::clicked, this, &RawScorePrintDialog::print);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showRange(*rememberedRange());
    });
    const int classCount = classes;
    connect(ComboBox1, &QComboBox::activated, this, [this, classCount](int index) {
        rangeEdited([&](SlipRangeChoice &c) { ChooseFromClass(c, index + 1, classCount); });
    });
    connect(ComboBox2, &QComboBox::activated, this, [this, classCount](int index) {
        rangeEdited([&](SlipRangeChoice &c) { ChooseToClass(c, index + 1, classCount); });
    });
    connect(SpinEdit5, &QSpinBox::editingFinished, this,
            [this] { rangeEdited([](SlipRangeChoice &c) { LeaveFromNumber(c); }); });
    connect(SpinEdit6, &QSpinBox::editingFinished, this,
            [this] { rangeEdited([](SlipRangeChoice &c) { LeaveToNumber(c); }); });
}

void RawScorePrintDialog::showSettings(const RawScoreSlipSettings &s)
{
    RadioGroup1->button(s.rankIndex)->setChecked(true);
    RadioGroup2->button(s.reflectionIndex)->setChecked(true);
    RadioGroup3->button(s.reverseIndex)->setChecked(true);
    RadioGroup4->button(s.a4() ? 1 : 0)->setChecked(true);
    rgRelative->button(s.showLevels ? 1 : 0)->setChecked(true);
    SpinEdit1->setValue(s.scoreY);
    SpinEdit2->setValue(s.scoreX);
    SpinEdit3->setValue(s.nameY);
    SpinEdit4->setValue(s.nameX);
    paintSwatch(ColorName1, s.nameColor);
    paintSwatch(ColorScore1, s.scoreColor);
    paintSwatch(ColorRank1, s.rankColor);
    paintSwatch(ColorGrade1, s.levelColor);
}

void RawScorePrintDialog::showRange(const SlipRangeChoice &choice)
{
    m_showingRange = true;
    ComboBox1->setCurrentIndex(choice.fromClass - 1);
    ComboBox2->setCurrentIndex(choice.toClass - 1);
    SpinEdit5->setValue(choice.fromNumber);
    SpinEdit6->setValue(choice.toNumber);
    m_showingRange = false;
}

SlipRangeChoice RawScorePrintDialog::rangeChoice() const
{
    SlipRangeChoice choice;
    choice.fromClass = std::max(1, ComboBox1->currentIndex() + 1);
    choice.toClass = std::max(1, ComboBox2->currentIndex() + 1);
    choice.fromNumber = SpinEdit5->value();
    choice.toNumber = SpinEdit6->value();
    return choice;
}

void RawScorePrintDialog::rangeEdited(const std::function<void(SlipRangeChoice &)> &rule)
{
    if (m_showingRange)
        return;
    RadioButton2->setChecked(true);
    SlipRangeChoice choice = rangeChoice();
    rule(choice);
    rememberedRange() = choice;
    showRange(choice);
}

void RawScorePrintDialog::pickColor(QToolButton *swatch)
{
    if (const std::optional<QColor> chosen = m_chooseColor(swatchColor(swatch)))
        paintSwatch(swatch, *chosen);
}

RawScoreSlipSettings RawScorePrintDialog::settingsFromControls() const
{
    RawScoreSlipSettings s = m_settings; // keeps 保護者名
    s.rankIndex = std::max(0, RadioGroup1->checkedId());
    s.reflectionIndex = std::max(0, RadioGroup2->checkedId());
    s.reverseIndex = std::max(0, RadioGroup3->checkedId());
    s.paper = RadioGroup4->checkedId() == 1 ? QStringLiteral("A4") : QStringLiteral("B5");
    s.showLevels = rgRelative->checkedId() == 1;
    s.scoreY = SpinEdit1->value();
    s.scoreX = SpinEdit2->value();
    s.nameY = SpinEdit3->value();
    s.nameX = SpinEdit4->value();
    s.nameColor = swatchColor(ColorName1);
    s.scoreColor = swatchColor(ColorScore1);
    s.rankColor = swatchColor(ColorRank1);
    s.levelColor = swatchColor(ColorGrade1);
    return s;
}

bool RawScorePrintDialog::printTo(printing::PrintTarget &target, printing::PrintProgress &progress)
{
    m_settings = settingsFromControls();
    SlipRange range;
    if (RadioButton2->isChecked()) {
        rememberedRange() = rangeChoice();
        range = rangeChoice().range();
    }
    return PrintRawScoreSlips(m_session, m_prompter, target, m_settings, range, progress);
}

void RawScorePrintDialog::print()
{
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    SetPaperB5A4(printer, settingsFromControls().paper);
    std::unique_ptr<printing::PrintTarget> target =
        printing::OpenPrintTarget(printer, m_prompter, m_session.DataPath);
    if (!target)
        return;
    BitBtn1->setEnabled(false);
    ProgressWindow progress(this);
    printTo(*target, progress);
    BitBtn1->setEnabled(true);
}

void RawScorePrintDialog::done(int result)
{
    m_settings = settingsFromControls();
    if (RadioButton2->isChecked())
        rememberedRange() = rangeChoice();
    SaveRawScoreSlipSettings(m_session, m_prompter, m_settings);
    QDialog::done(result);
}
