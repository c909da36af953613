/*
 * A dialog with six tabs for choosing and printing the grade reports, built on ReportSettings and
 * a LevelTable. The constructor loads the settings and shows them in the controls; collectSettings
 * and collectLevelTable read them back, and reject compares them with the snapshots taken after
 * loading. While the classes tab is shown its check boxes hold the class choice; otherwise
 * m_settings.classChosen does, and storeClassBoxes and tabChanged keep the two in step. Every run
 * first passes readyToRun. print counts the pages of one set with a dry run, asks for a range and
 * copies, then has RunReports draw onto the printer. A non-modal progress window reports the count
 * and takes 中止.
 */
#include "reports/ui/ReportDialog.h"
#include "data/Helpers.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"
#include "printing/PictureTarget.h"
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

// The pixel width above which showChosenClasses shrinks the chosen-classes text.
constexpr int LabelWidthLimit = 160;

// Button ids 0, 1 and 2 of rankBasisGroup stand for these rank bases; a stored basis not in the
// list shows as button 2.
const std::array<int, 3> RankBases = {3, 5, 9};

} // namespace

// Shows the run's status texts in the dialog's status line and passes everything
// else to the program's prompter.
class ReportDialog::StatusPrompter : public ForwardingPrompter
{
public:
    // It keeps a reference to the dialog's label pointer because the prompter is built in the
    // initializer list, before the label exists. While that pointer is still null, status only
    // forwards.
    StatusPrompter(Prompter &inner, QLabel *&label) : ForwardingPrompter(inner), m_label(label) {}

    void status(const QString &text) override
    {
        ForwardingPrompter::status(text);
        if (m_label) {
            m_label->setText(text);
            // repaint paints at once rather than scheduling, so the text appears while a run keeps
            // the dialog busy.
            m_label->repaint();
        }
    }

private:
    QLabel *&m_label;
};

namespace {

// Keeps the messages of a run that only counts pages: they are the real run's to show,
// unless the count itself stops.
class CountingPrompter : public ForwardingPrompter
{
public:
    using ForwardingPrompter::ForwardingPrompter;

    // Messages wait in the list, and status texts of the counting run are dropped.
    void message(const QString &text) override { messages << text; }
    void status(const QString &) override {}

    QStringList messages;
};

} // namespace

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
        // classChosen is indexed by class number from 1, with index i matching classBoxes[i - 1].
        for (size_t i = 1; i <= classBoxes.size(); ++i)
            m_settings.classChosen[i] = true;
    }
    initControls();
    // The snapshots are taken from the controls, not from the file. Values the controls normalize,
    // such as an unknown rank basis or paper, therefore don't count as changes on close.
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
    // The question comes only when the settings or the level table differ from their snapshots.
    // Saving or not, the dialog then closes.
    if ((collectSettings() != m_savedSettings || collectLevelTable() != m_savedLevels) &&
        m_prompter->ask(SaveChangesQuestion(), Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
        saveSettings();
    QDialog::reject();
}

ReportDialog::~ReportDialog() = default;

void ReportDialog::initControls()
{
    duplexBox->setEnabled(printing::CurrentPrinter().canDuplex());
    for (int i = 0; i < ReportSettings::Reports; ++i)
        reportBoxes[i]->setChecked(m_settings.reportChosen[i]);
    for (size_t i = 0; i < classBoxes.size(); ++i)
        classBoxes[i]->setChecked(m_settings.classChosen[i + 1]);
    const auto basis = std::find(RankBases.begin(), RankBases.end(), m_settings.rankBasis);
    // A basis found in RankBases selects the button with its index, anything else selects button
    // 2.
    rankBasisGroup->button(basis == RankBases.end() ? 2 : int(basis - RankBases.begin()))
        ->setChecked(true);
    rankBasisLabel->setText(rankBasisGroup->checkedButton()->text());
    duplexBox->setChecked(m_settings.duplex);
    copiesBox->setValue(m_settings.copies);
    // Any paper text other than "B5" shows as A4, and collectSettings writes it back as "A4".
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
    // The stored remarks use '|' where the text has line breaks: "a|b" shows as two lines, and
    // collectSettings joins them back.
    remarksEdit->setPlainText(m_settings.remarks.split(QLatin1Char('|')).join(QLatin1Char('\n')));

    const LevelTable table = LevelTableOf(m_session);
    {
        // The blocker keeps the count's change signal from acting while showLevelTable has not yet
        // filled in the bounds.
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
    // Fields without a control carry over from m_settings unchanged.
    ReportSettings s = m_settings;
    for (int i = 0; i < ReportSettings::Reports; ++i)
        s.reportChosen[i] = reportBoxes[i]->isChecked();
    // The class boxes are the truth while their tab is shown; otherwise what was stored.
    if (pages->currentIndex() == ClassesTab) {
        for (size_t i = 0; i < classBoxes.size(); ++i)
            s.classChosen[i + 1] = classBoxes[i]->isChecked();
    }
    // With no button checked, checkedId is -1 and max makes it 0, the first base; the parent-name
    // choice below works the same way.
    s.rankBasis = RankBases[std::max(rankBasisGroup->checkedId(), 0)];
    s.duplex = duplexBox->isChecked();
    s.copies = copiesBox->value();
    s.sheetPaper = paperGroup->checkedId() == 0 ? QStringLiteral("B5") : QStringLiteral("A4");
    s.parentNameIndex = std::max(parentNameGroup->checkedId(), 0);
    // Only button 1 turns the reflection column off, so no checked button counts as on.
    s.reflectionColumn = reflectionGroup->checkedId() != 1;
    s.gradeText = gradeCombo->currentText();
    s.eraText = eraCombo->currentText();
    s.eraYear = yearBox->value();
    s.monthText = monthCombo->currentText();
    s.schoolName = schoolEdit->text();
    s.remarks = remarksEdit->toPlainText().split(QLatin1Char('\n')).join(QLatin1Char('|'));
    return s;
}

bool ReportDialog::levelTableIncreases()
{
    // 0 means every row of the level bounds increases.
    if (FirstNonIncreasingRow(levelBounds()) == 0)
        return true;
    m_prompter->beep();
    m_prompter->message(LevelTableOrderMessage());
    return false;
}

void ReportDialog::tabChanged(int index)
{
    // After a tab change, refused or not, the next digit starts a fresh entry.
    m_typing.stop();
    // Leaving the levels tab with bounds out of order switches back with the tab signals blocked,
    // so this handler does not run again and m_currentTab stays LevelsTab.
    if (m_currentTab == LevelsTab && index != LevelsTab && !levelTableIncreases()) {
        const QSignalBlocker blocker(pages);
        pages->setCurrentIndex(LevelsTab);
        return;
    }
    // The boxes of the tab being left are stored before the boxes of the tab being shown are
    // loaded.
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
    // The first box decides the direction: if it is checked every box is cleared, otherwise every
    // box is checked.
    const bool check = !classBoxes.front()->isChecked();
    for (QCheckBox *box : classBoxes)
        box->setChecked(check);
}

void ReportDialog::saveSettings()
{
    if (pages->currentIndex() == ClassesTab)
        storeClassBoxes();
    m_settings = collectSettings();
    // The settings file, the level table in the session and the sheet data are each written. The
    // snapshots move only when both the settings file and the sheet data were saved, so a failed
    // save still asks again on close.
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
    // The session's print settings go onto the printer before the setup dialog, and an accepted
    // setup is copied back into the session.
    ApplyPrintSettings(m_session, printer);
    if (!printer.hasPrinter()) {
        m_prompter->message(QStringLiteral("プリンタがインストールされていません。"));
        return;
    }
    printing::PrinterSetupDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted)
        TakePrintSettings(m_session, printer);
    // The printer may have changed in setup, so duplex availability is checked again.
    duplexBox->setEnabled(printer.canDuplex());
}

void ReportDialog::setBusy(bool busy)
{
    // A disabled close button is also what makes reject refuse to close during a run.
    for (QPushButton *b :
         {printButton, previewButton, pdfButton, printerSetupButton, saveButton, closeButton})
        b->setEnabled(!busy);
}

ReportRunOptions ReportDialog::runOptions() const
{
    ReportRunOptions options;
    options.settings = collectSettings();
    options.levels = collectLevelTable();
    // The cover is built from the collected settings and the cover title as edited, which is not
    // part of ReportSettings.
    options.cover = CoverPageOf(options.settings, coverTitleEdit->text());
    return options;
}

bool ReportDialog::readyToRun()
{
    if (pages->currentIndex() == ClassesTab)
        storeClassBoxes();
    if (!levelTableIncreases()) {
        pages->setCurrentIndex(LevelsTab);
        return false;
    }
    return true;
}

// A dry run of the whole set into pictures, with its messages held back. A failed count shows
// those messages and returns 0, which stops the print.
int ReportDialog::pagesOfOneCopy()
{
    if (!readyToRun())
        return 0;
    statusLabel->setText(QStringLiteral("　印刷するページを数えています。"));
    statusLabel->repaint();
    CountingPrompter counting(*m_prompter);
    printing::PictureTarget drawn;
    printing::OneDocumentTarget joined(drawn, windowTitle());
    ReportRunOptions options = runOptions();
    // The count draws as the preview does, so the range dialog matches the pages the preview
    // shows.
    options.toScreen = true;
    const bool counted = RunReports(m_session, counting, joined, options);
    // The document is finished before its pages are counted.
    joined.finish();
    statusLabel->clear();
    if (!counted) {
        for (const QString &message : counting.messages)
            m_prompter->message(message);
        return 0;
    }
    return joined.pageCount();
}

bool ReportDialog::run(printing::PrintTarget &target, bool toScreen,
                       std::optional<printing::PageRange> range)
{
    if (!readyToRun())
        return false;
    ReportRunOptions options = runOptions();
    options.toScreen = toScreen;
    options.pages = range;
    // The status line keeps each report's own text; the count of the run and its 中止
    // are in the progress window beside the dialog.
    printing::PrintProgressDialog progress(this);
    // Non-modal, so the dialog stays usable for 中止. The progress and stop callbacks capture it by
    // reference and are only valid during this RunReports call.
    progress.setWindowModality(Qt::NonModal);
    progress.show();
    options.progress = [&progress](const RunProgress &done) {
        progress.textLabel->setText(QStringLiteral("%1 / %2 部門　%3 ページ")
                                        .arg(done.documentsDone)
                                        .arg(done.documents)
                                        .arg(done.pagesDone));
        // The progress bar counts reports, not pages: its maximum is the number of documents and
        // it advances with those done.
        progress.setPageCount(done.documents);
        progress.advance(done.documentsDone);
    };
    options.stopRequested = [&progress] { return progress.aborted(); };
    // The run is bracketed by setBusy, which keeps the buttons, and with them closing, off until
    // RunReports returns.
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
    // Preview and PDF run with toScreen true; print uses its own run with toScreen false.
    request.job = [this](printing::PrintTarget &target) { return run(target, true); };
    request.print = [this] { print(); };
    return request;
}

void ReportDialog::print()
{
    // When m_testTarget is set, the run goes straight to it without a printer, count or range
    // dialog.
    if (m_testTarget) {
        run(*m_testTarget, false);
        return;
    }
    printing::PrinterSelection &printer = printing::CurrentPrinter();
    ApplyPrintSettings(m_session, printer, duplexBox->isChecked());
    if (!printing::PrinterReadyOrPdf(printer, *m_prompter, printRequest()))
        return;
    // The print dialog offers the pages of one copy of the set as the preview shows
    // them; each copy prints the range.
    const int pageCount = pagesOfOneCopy();
    if (pageCount == 0)
        return;
    // The range dialog opens with the copies from the copies box.
    printer.setCopies(copiesBox->value());
    const std::optional<printing::PageRange> range =
        printing::ChoosePageRange(this, printer, pageCount);
    // The copies chosen there are the set's: the run repeats the A4 reports and has the
    // printer make the B5 sheets' copies, so the printer itself is left at one.
    const int copies = printer.copies();
    // With 3 copies chosen, the box shows 3 and the printer stays at 1; the run makes the three
    // sets.
    printer.setCopies(1);
    if (!range)
        return;
    copiesBox->setValue(copies);
    printing::PrinterTarget target(printer);
    run(target, false,
        *range == printing::PageRange{1, pageCount} ? std::nullopt : std::optional(*range));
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
