/*
 * Builds the 素点印刷 settings dialog, loads the saved slip settings into its controls, and prints,
 * previews or saves raw-score slips with them. settingsFromControls reads the controls back
 * whenever output starts, and done() saves them when the dialog closes. The print range is kept
 * separately, in a map per year and grade that lasts for the program run. Range edits pass through
 * rangeEdited, which applies the Choose/Leave rules, remembers the result and shows it again.
 * showRange sets m_showingRange so that its own updates are not taken as edits. Preview, PDF and
 * paper output all build the same PrintRequest, whose job calls printTo.
 */
#include "scores/ui/RawScorePrintDialog.h"
#include "data/Session.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "printing/CombinedTarget.h"
#include "printing/PrintProgress.h"
#include "printing/ui/PrintProgressDialog.h"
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
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace {

// The range of the program run, kept between openings of the dialog for each year
// and grade: another grade has its own classes and numbers.
std::optional<SlipRangeChoice> &rememberedRange(const Session &session)
{
    // The map is keyed by (EditYear, EditGrade). A function-local static is created on first use
    // and kept until the program ends. operator[] inserts an empty optional for a year and grade
    // not seen before.
    static std::map<std::pair<int, int>, std::optional<SlipRangeChoice>> ranges;
    return ranges[{session.EditYear, session.EditGrade}];
}

// The first run's numbers are those of the grade's first and last slot.
SlipRangeChoice initialRange(const Session &session)
{
    SlipRangeChoice choice;
    // Student slots start at index 1, hence size() - 1. With no students, slotTotal is below 1 and
    // the choice keeps its defaults.
    const int slotTotal =
        std::min<int>(session.slotCount(), static_cast<int>(session.Students.size()) - 1);
    if (slotTotal >= 1) {
        // The ClassNo value modulo 100 is used as the number, so 305 gives 5. It is clamped to the
        // spin boxes' 1..99.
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
    // The group belongs to the dialog, not the box. Ids follow the items' order, so checkedId()
    // gives the chosen item's index, or -1 when none is checked.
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
    // Offsets are whole millimetres from -999 to 999.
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
    // The colour is kept in a dynamic property as well as in the style sheet, so swatchColor reads
    // it back without parsing the sheet.
    swatch->setProperty("swatchColor", color);
    swatch->setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name()));
}

QColor swatchColor(const QToolButton *swatch)
{
    // A swatch that was never painted gives an invalid QColor.
    return swatch->property("swatchColor").value<QColor>();
}

// The progress of a long run with its 中止 button; the run stops before the next page.
class ProgressWindow : public printing::PrintProgress
{
public:
    explicit ProgressWindow(QWidget *owner) : m_dialog(owner)
    {
        m_dialog.textLabel->setText(QStringLiteral("　素点を印刷しています。"));
        // The dialog counts to 100 because advance() receives a percentage.
        m_dialog.setPageCount(100);
        m_dialog.setWindowModality(Qt::WindowModal);
        m_dialog.adjustSize();
        // Right edge at the owner's right edge, top at its bottom.
        const QRect frame = owner->frameGeometry();
        m_dialog.move(frame.right() - m_dialog.width(), frame.bottom());
        m_dialog.show();
    }

    bool advance(int percent) override
    {
        m_dialog.advance(percent);
        // Returns false once 中止 has been pressed.
        return !m_dialog.aborted();
    }

private:
    printing::PrintProgressDialog m_dialog;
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
    // The controls must exist before showSettings and showRange write into them.
    buildControls();
    m_settings = LoadRawScoreSlipSettings(m_session, m_prompter);
    showSettings(m_settings);
    // The first opening for a year and grade seeds the range from the grade's first and last slot.
    // Later openings show the remembered range.
    if (!rememberedRange(m_session))
        rememberedRange(m_session) = initialRange(m_session);
    showRange(*rememberedRange(m_session));
    // The dialog always opens on すべて. Ticking 範囲指定 brings the remembered range back into the
    // boxes.
    allButton->setChecked(true);
}

void RawScorePrintDialog::buildControls()
{
    auto *grid = new QGridLayout(this);
    rankChoice = radioGroup(this, grid, 0, 0, QStringLiteral("順位印刷"),
                            {QStringLiteral("しない"), QStringLiteral("する")});
    reflectionChoice = radioGroup(this, grid, 0, 1, QStringLiteral("反省・感想欄"),
                                  {QStringLiteral("あ　り"), QStringLiteral("な　し")});
    reverseChoice = radioGroup(this, grid, 1, 0, QStringLiteral("逆順印刷"),
                               {QStringLiteral("す　る"), QStringLiteral("しない")});
    paperChoice = radioGroup(this, grid, 1, 1, QStringLiteral("用紙"),
                             {QStringLiteral("Ｂ５"), QStringLiteral("Ａ４")});
    levelChoice = radioGroup(this, grid, 2, 0, QStringLiteral("段階表示"),
                             {QStringLiteral("段階表示しない"), QStringLiteral("段階表示する")});

    scoreDownBox = offsetBox(this);
    scoreRightBox = offsetBox(this);
    nameDownBox = offsetBox(this);
    nameRightBox = offsetBox(this);
    grid->addWidget(
        offsetGroup(this, QStringLiteral("得点　位置調整"), scoreDownBox, scoreRightBox), 3, 0);
    grid->addWidget(offsetGroup(this, QStringLiteral("氏名　位置調整"), nameDownBox, nameRightBox),
                    3, 1);

    auto *range = new QGroupBox(QStringLiteral("印刷　範囲"), this);
    auto *rangeLayout = new QGridLayout(range);
    allButton = new QRadioButton(QStringLiteral("すべて"), range);
    rangeButton = new QRadioButton(QStringLiteral("範囲指定"), range);
    fromClassBox = new QComboBox(range);
    toClassBox = new QComboBox(range);
    // The class count is clamped to 1..MaxClasses, so both combo boxes hold at least one class.
    const int classes = std::clamp(m_session.ClassCount[m_session.EditGrade], 1, MaxClasses);
    for (int c = 1; c <= classes; ++c) {
        fromClassBox->addItem(QString::number(c));
        toClassBox->addItem(QString::number(c));
    }
    fromNumberBox = new QSpinBox(range);
    toNumberBox = new QSpinBox(range);
    for (QSpinBox *spin : {fromNumberBox, toNumberBox})
        spin->setRange(1, 99);
    rangeLayout->addWidget(allButton, 0, 0);
    rangeLayout->addWidget(rangeButton, 1, 0);
    rangeLayout->addWidget(fromClassBox, 1, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("組"), range), 1, 2);
    rangeLayout->addWidget(fromNumberBox, 1, 3);
    rangeLayout->addWidget(new QLabel(QStringLiteral("番から"), range), 1, 4);
    rangeLayout->addWidget(toClassBox, 2, 1);
    rangeLayout->addWidget(new QLabel(QStringLiteral("組"), range), 2, 2);
    rangeLayout->addWidget(toNumberBox, 2, 3);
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
        // Each lambda captures its own button, so every swatch opens the picker on its own colour.
        connect(button, &QToolButton::clicked, this, [this, button] { pickColor(button); });
        return button;
    };
    nameSwatch = swatch(QStringLiteral("氏名"), QStringLiteral("nameSwatch"));
    scoreSwatch = swatch(QStringLiteral("得点"), QStringLiteral("scoreSwatch"));
    rankSwatch = swatch(QStringLiteral("順位"), QStringLiteral("rankSwatch"));
    levelSwatch = swatch(QStringLiteral("階級"), QStringLiteral("levelSwatch"));
    defaultColorsButton = new QPushButton(QStringLiteral("デフォルト"), colours);
    colourLayout->addWidget(defaultColorsButton);
    grid->addWidget(colours, 2, 1);

    auto *buttons = new QHBoxLayout;
    setupButton = new QPushButton(QStringLiteral("印刷設定"), this);
    setupButton->setToolTip(QStringLiteral("設定を保存します。"));
    printButton = new QPushButton(QStringLiteral("印刷"), this);
    previewButton = new QPushButton(QStringLiteral("プレビュー"), this);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    pdfButton = new QPushButton(QStringLiteral("PDFに保存"), this);
    pdfButton->setObjectName(QStringLiteral("pdfButton"));
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    for (QPushButton *b : {setupButton, printButton, previewButton, pdfButton, closeButton})
        buttons->addWidget(b);
    grid->addLayout(buttons, 5, 0, 1, 2);

    connect(defaultColorsButton, &QPushButton::clicked, this, [this] {
        // A default-constructed RawScoreSlipSettings supplies the default colours. Only the
        // swatches change here; the settings are taken from them at the next print or when the
        // dialog closes.
        const RawScoreSlipSettings defaults;
        paintSwatch(nameSwatch, defaults.nameColor);
        paintSwatch(scoreSwatch, defaults.scoreColor);
        paintSwatch(rankSwatch, defaults.rankColor);
        paintSwatch(levelSwatch, defaults.levelColor);
    });
    connect(setupButton, &QPushButton::clicked, this, [this] {
        printing::PrinterSelection &printer = printing::CurrentPrinter();
        printing::PrinterSetupDialog setup(printer, this);
        // "設定を保存します。": the printer chosen here is the program's printer from now on.
        if (setup.exec() == QDialog::Accepted)
            TakePrintSettings(m_session, printer);
    });
    connect(printButton, &QPushButton::clicked, this, &RawScorePrintDialog::print);
    connect(previewButton, &QPushButton::clicked, this, &RawScorePrintDialog::preview);
    connect(pdfButton, &QPushButton::clicked, this, &RawScorePrintDialog::saveAsPdf);
    // 閉じる rejects, and QDialog::reject goes through done(), so the settings are still saved.
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    connect(rangeButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showRange(*rememberedRange(m_session));
    });
    // classes is copied so the lambdas do not refer to buildControls' local after it returns.
    const int classCount = classes;
    // activated fires only on the user's choice, not on setCurrentIndex in showRange. Index 0 is
    // class 1.
    connect(fromClassBox, &QComboBox::activated, this, [this, classCount](int index) {
        rangeEdited([&](SlipRangeChoice &c) { ChooseFromClass(c, index + 1, classCount); });
    });
    connect(toClassBox, &QComboBox::activated, this, [this, classCount](int index) {
        rangeEdited([&](SlipRangeChoice &c) { ChooseToClass(c, index + 1, classCount); });
    });
    // editingFinished also fires when focus merely leaves a box; rangeEdited drops that case when
    // nothing changed.
    connect(fromNumberBox, &QSpinBox::editingFinished, this,
            [this] { rangeEdited([](SlipRangeChoice &c) { LeaveFromNumber(c); }); });
    connect(toNumberBox, &QSpinBox::editingFinished, this,
            [this] { rangeEdited([](SlipRangeChoice &c) { LeaveToNumber(c); }); });
}

void RawScorePrintDialog::showSettings(const RawScoreSlipSettings &s)
{
    // The loaded indices must be 0 or 1, the ids radioGroup gave, because button() is dereferenced
    // directly.
    rankChoice->button(s.rankIndex)->setChecked(true);
    reflectionChoice->button(s.reflectionIndex)->setChecked(true);
    reverseChoice->button(s.reverseIndex)->setChecked(true);
    paperChoice->button(s.a4() ? 1 : 0)->setChecked(true);
    levelChoice->button(s.showLevels ? 1 : 0)->setChecked(true);
    scoreDownBox->setValue(s.scoreY);
    scoreRightBox->setValue(s.scoreX);
    nameDownBox->setValue(s.nameY);
    nameRightBox->setValue(s.nameX);
    paintSwatch(nameSwatch, s.nameColor);
    paintSwatch(scoreSwatch, s.scoreColor);
    paintSwatch(rankSwatch, s.rankColor);
    paintSwatch(levelSwatch, s.levelColor);
}

void RawScorePrintDialog::showRange(const SlipRangeChoice &choice)
{
    m_showingRange = true;
    // Combo index is class - 1.
    fromClassBox->setCurrentIndex(choice.fromClass - 1);
    toClassBox->setCurrentIndex(choice.toClass - 1);
    fromNumberBox->setValue(choice.fromNumber);
    toNumberBox->setValue(choice.toNumber);
    // m_shownRange is read back from the boxes instead of copied from choice, so values the spin
    // boxes clamped are what later edits compare against.
    m_shownRange = rangeChoice();
    m_showingRange = false;
}

SlipRangeChoice RawScorePrintDialog::rangeChoice() const
{
    SlipRangeChoice choice;
    // max(1, …) reads an empty combo selection (index -1) as class 1.
    choice.fromClass = std::max(1, fromClassBox->currentIndex() + 1);
    choice.toClass = std::max(1, toClassBox->currentIndex() + 1);
    choice.fromNumber = fromNumberBox->value();
    choice.toNumber = toNumberBox->value();
    return choice;
}

void RawScorePrintDialog::rangeEdited(const std::function<void(SlipRangeChoice &)> &rule)
{
    // Tabbing through the boxes or picking the class shown again changes nothing and
    // must not narrow the print to a range.
    if (m_showingRange || rangeChoice() == m_shownRange)
        return;
    // Any real edit switches printing to 範囲指定.
    rangeButton->setChecked(true);
    SlipRangeChoice choice = rangeChoice();
    // The rule receives the boxes' values with the edited one already in them and may change any
    // field. Its result is remembered and shown again, so the boxes match it.
    rule(choice);
    rememberedRange(m_session) = choice;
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
    // checkedId() is -1 when no button is checked, so max(0, …) takes the first item then.
    s.rankIndex = std::max(0, rankChoice->checkedId());
    s.reflectionIndex = std::max(0, reflectionChoice->checkedId());
    s.reverseIndex = std::max(0, reverseChoice->checkedId());
    // Paper is kept as the text A4 or B5, which print() and printRequest() pass on.
    s.paper = paperChoice->checkedId() == 1 ? QStringLiteral("A4") : QStringLiteral("B5");
    s.showLevels = levelChoice->checkedId() == 1;
    s.scoreY = scoreDownBox->value();
    s.scoreX = scoreRightBox->value();
    s.nameY = nameDownBox->value();
    s.nameX = nameRightBox->value();
    s.nameColor = swatchColor(nameSwatch);
    s.scoreColor = swatchColor(scoreSwatch);
    s.rankColor = swatchColor(rankSwatch);
    s.levelColor = swatchColor(levelSwatch);
    return s;
}

bool RawScorePrintDialog::printTo(printing::PrintTarget &target, printing::PrintProgress &progress,
                                  bool toScreen)
{
    // Every run stores the controls' current settings in m_settings before the slips are printed.
    m_settings = settingsFromControls();
    SlipRange range;
    // With すべて, a default SlipRange is passed and the remembered range stays as it was.
    if (rangeButton->isChecked()) {
        rememberedRange(m_session) = rangeChoice();
        range = rangeChoice().range();
    }
    return PrintRawScoreSlips(m_session, m_prompter, target, m_settings, range, progress, toScreen);
}

printing::PrintRequest RawScorePrintDialog::printRequest()
{
    printing::PrintRequest request;
    request.title = QStringLiteral("素点差し込み印刷");
    request.folder = m_session.GradePath.isEmpty() ? m_session.DataPath : m_session.GradePath;
    const int test = std::clamp(m_session.TestNo, 1, sheet::Tests);
    request.fileName = printing::ProposedPdfName(
        m_session.EditYear, m_session.EditGrade,
        cp932::toDisplay(m_session.TestName[static_cast<size_t>(test)]), QStringLiteral("個表"));
    // The request's paper follows the paper buttons at the moment the request is built.
    request.setup.paper = printing::paperFromName(settingsFromControls().paper);
    // The job passes toScreen as true and reports no progress. Printing on paper goes through
    // print() instead.
    request.job = [this](printing::PrintTarget &target) {
        printing::NoProgress progress;
        return printTo(target, progress, true);
    };
    request.print = [this] { print(); };
    return request;
}

void RawScorePrintDialog::print()
{
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    // The printer's paper is set from the buttons before the printer is checked.
    SetPaperB5A4(printer, settingsFromControls().paper);
    if (!printing::PrinterReadyOrPdf(printer, m_prompter, printRequest()))
        return;
    // The same range printTo will use gives the page count, so the pages offered match the run.
    const SlipRange range = rangeButton->isChecked() ? rangeChoice().range() : SlipRange{};
    const std::optional<printing::PageRange> pages =
        printing::ChoosePageRange(this, printer, SlipPageCount(m_session, range));
    if (!pages)
        return;
    printing::PrinterTarget printerTarget(printer);
    printing::PageRangeTarget target(printerTarget, pages->first, pages->last);
    // Print stays disabled during the run. The progress window lasts until print() returns.
    printButton->setEnabled(false);
    ProgressWindow progress(this);
    printTo(target, progress);
    printButton->setEnabled(true);
}

void RawScorePrintDialog::preview()
{
    printing::ShowPrintPreview(this, m_prompter, printRequest());
}

void RawScorePrintDialog::saveAsPdf()
{
    printing::SaveAsPdf(m_prompter, printRequest());
}

void RawScorePrintDialog::done(int result)
{
    // Every way of closing, whether 閉じる, Escape or the window's close button, passes through here.
    // That saves the settings and, when 範囲指定 is ticked, the range shown.
    m_settings = settingsFromControls();
    if (rangeButton->isChecked())
        rememberedRange(m_session) = rangeChoice();
    SaveRawScoreSlipSettings(m_session, m_prompter, m_settings);
    QDialog::done(result);
}
