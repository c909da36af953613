#include "scores/ui/ScoreEntryWindow.h"

#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/StatusLine.h"
#include "printing/ui/PrintSettings.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"
#include "reports/ui/ReportDialog.h"
#include "scores/SheetAttributes.h"
#include "scores/TextImport.h"
#include "scores/ui/ConflictDialog.h"
#include "scores/ui/ScoreGridView.h"
#include "scores/ui/TestLockDialog.h"
#include "scores/ui/TextExportDialog.h"
#include "scores/ui/TextImportDialog.h"
#include "scores/ui/UntestedSubjectsDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int DefaultHeight = 600;

// How often the grid looks for other computers' saves, and how long typing rests before
// it is saved by itself.
constexpr int OthersInterval = 10 * 1000;
constexpr int QuietSaveInterval = 30 * 1000;

} // namespace

ScoreEntryWindow::ScoreEntryWindow(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_entry(session, prompter)
{
    setObjectName(QStringLiteral("ScoreEntryWindow"));
    setWindowTitle(QStringLiteral("素点入力"));
    QFont formFont(QStringLiteral("ＭＳ Ｐゴシック"));
    formFont.setPixelSize(12);
    setFont(formFont);
    m_entry.prepare();
    // Scores another computer saved with other values are chosen cell by cell.
    m_entry.setConflictChooser([this](QList<sharedsave::Conflict> &conflicts) {
        ConflictDialog dialog(
            conflicts,
            [this](const sharedsave::Conflict &c) { return m_entry.describeConflict(c); },
            sharedsave::saverText(ScoreFilePath(m_session)), this);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        conflicts = dialog.chosen();
        return true;
    });

    QFont gridFont(QStringLiteral("ＭＳ ゴシック"));
    gridFont.setPixelSize(12);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("testTabs"));
    m_tabs->setFont(gridFont);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setExpanding(false);
    m_grid = new ScoreGridView(m_entry, this);
    m_grid->setFont(gridFont);
    m_grid->horizontalHeader()->setFont(gridFont);

    auto *popup = new QMenu(this);
    m_grid->setPopupMenu(popup);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);
    auto *menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    buildMenus(popup);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildGradeBar());
    layout->addWidget(buildTestBar());
    layout->addWidget(m_grid, 1);
    // A line whose size never follows its text: a key then repaints the line alone.
    m_statusLine = new StatusLine(this);
    QLabel *statusLabel = m_statusLine->label();
    statusLabel->setObjectName(QStringLiteral("statusLine"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    statusLabel->setContentsMargins(4, 1, 4, 1);
    layout->addWidget(m_statusLine);

    connect(m_tabs, &QTabBar::currentChanged, this, &ScoreEntryWindow::switchToTest);
    connect(m_testList, &QComboBox::activated, this, [this](int index) {
        if (index != m_tabs->currentIndex())
            m_tabs->setCurrentIndex(index);
        m_grid->setFocus();
    });
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this,
            &ScoreEntryWindow::updateStatus);
    m_othersTimer = new QTimer(this);
    m_othersTimer->setInterval(OthersInterval);
    connect(m_othersTimer, &QTimer::timeout, this, &ScoreEntryWindow::takeOthersScores);
    m_othersTimer->start();
    m_quietTimer = new QTimer(this);
    m_quietTimer->setObjectName(QStringLiteral("quietSaveTimer"));
    m_quietTimer->setSingleShot(true);
    m_quietTimer->setInterval(QuietSaveInterval);
    connect(m_quietTimer, &QTimer::timeout, this, &ScoreEntryWindow::saveAfterQuiet);
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, m_quietTimer,
            qOverload<>(&QTimer::start));
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ScoreEntryWindow::updateStatus);
    connect(m_grid, &ScoreGridView::keyHandled, this, [this] {
        if (m_statusStale)
            updateStatus();
    });
    addTestShortcuts();
    placeWindow();
    m_entry.openGrade(ScoreEntry::OpenMoment::Creation);
    showGrade();
    (m_session.EntryDirection ? m_horizontal : m_vertical)->setChecked(true);
}

ScoreEntryWindow::~ScoreEntryWindow()
{
    // The grid view works on the entry's grid model; it must go before the entry does.
    delete m_grid;
}

void ScoreEntryWindow::setSchoolYearChooser(std::function<bool(QWidget *)> chooser)
{
    m_chooseSchoolYear = std::move(chooser);
}

void ScoreEntryWindow::placeWindow()
{
    // The width shows every column and no more; only the height is the teacher's.
    const QMargins margins = layout()->contentsMargins();
    setFixedWidth(m_grid->neededWidth() + margins.left() + margins.right() + 2);
    if (m_session.EntryHeight == -1) {
        move(m_session.MainLeft, m_session.MainTop);
        resize(width(), DefaultHeight);
    } else {
        move(m_session.EntryLeft, m_session.EntryTop);
        resize(width(), std::clamp(m_session.EntryHeight, 200, 4000));
    }
}

void ScoreEntryWindow::showGrade()
{
    setWindowTitle(m_entry.title());
    if (QAbstractButton *button = m_grades->button(m_session.EditGrade))
        button->setChecked(true);
    rebuildTabs();
    applyTabBehaviour();
    m_grid->horizontalHeader()->viewport()->update();
    m_grid->viewport()->update();
}

void ScoreEntryWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    showSheet();
}

void ScoreEntryWindow::showSheet()
{
    rebuildTabs();
    applyTabBehaviour();
    m_grid->setFocus();
    m_grid->viewport()->update();
}

QWidget *ScoreEntryWindow::buildTestBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    // Only a few tabs fit the narrow form; the list reaches every test at once.
    m_testList = new QComboBox(bar);
    m_testList->setObjectName(QStringLiteral("testList"));
    m_testList->setFocusPolicy(Qt::NoFocus);
    m_testList->setToolTip(QStringLiteral("テストの切り替え [Ctrl+PgUp / Ctrl+PgDn]"));
    row->addWidget(m_tabs, 1);
    row->addWidget(m_testList);
    return bar;
}

void ScoreEntryWindow::addTestShortcuts()
{
    const auto add = [this](const QKeySequence &keys, int step) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] { stepTest(step); });
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    add(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    add(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
}

void ScoreEntryWindow::stepTest(int step)
{
    const int index = m_tabs->currentIndex() + step;
    if (index >= 0 && index < m_tabs->count())
        m_tabs->setCurrentIndex(index);
}

void ScoreEntryWindow::updateStatus()
{
    // A key may change a cell and move on: the line is set once, after the key.
    if (m_grid->handlingKey()) {
        m_statusStale = true;
        return;
    }
    m_statusStale = false;
    m_statusLine->setText(m_entry.statusText());
}

void ScoreEntryWindow::takeOthersScores()
{
    if (m_closed)
        return;
    if (m_entry.refreshFromOthers())
        m_grid->viewport()->update();
    updateStatus();
}

void ScoreEntryWindow::saveAfterQuiet()
{
    // A digit waiting for its second, or a dialog of this window open, is no quiet.
    // The window itself is modal: the main menu waits for it.
    const QWidget *modal = QApplication::activeModalWidget();
    if (m_closed || m_entry.typingUnderWay() || (modal && modal != this) ||
        m_entry.unsavedScores() == 0)
        return;
    m_entry.storeAndWrite();
    m_grid->viewport()->update();
    updateStatus();
}

void ScoreEntryWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        takeOthersScores();
}

void ScoreEntryWindow::rebuildTabs()
{
    m_rebuildingTabs = true;
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    m_testList->clear();
    for (int t = 1; t <= sheet::Tests; ++t) {
        const QString name = cp932::toDisplay(m_session.TestName[static_cast<size_t>(t)]);
        m_tabs->addTab(name);
        m_testList->addItem(QStringLiteral("%1: %2").arg(t).arg(name.trimmed()));
    }
    m_tabs->setCurrentIndex(m_entry.currentTest() - 1);
    m_testList->setCurrentIndex(m_entry.currentTest() - 1);
    m_rebuildingTabs = false;
    updateStatus();
}

void ScoreEntryWindow::applyTabBehaviour()
{
    m_grid->setTabKeyNavigation(m_entry.tabMovesBetweenCells());
}

void ScoreEntryWindow::switchToTest(int index)
{
    if (m_rebuildingTabs || index < 0)
        return;
    if (!m_entry.changeTest(index + 1)) {
        m_rebuildingTabs = true;
        m_tabs->setCurrentIndex(m_entry.currentTest() - 1);
        m_rebuildingTabs = false;
        m_testList->setCurrentIndex(m_entry.currentTest() - 1);
        return;
    }
    m_testList->setCurrentIndex(index);
    updateStatus();
    applyTabBehaviour();
    m_grid->horizontalHeader()->viewport()->update();
    m_grid->viewport()->update();
}

void ScoreEntryWindow::gradeClick(int grade)
{
    // A grade whose save failed stays in use; showing it puts its button back.
    m_entry.switchGrade(grade);
    showGrade();
}

void ScoreEntryWindow::enterBySubject()
{
    m_session.EntryDirection = false;
    m_vertical->setChecked(true);
}

void ScoreEntryWindow::enterByStudent()
{
    m_session.EntryDirection = true;
    m_horizontal->setChecked(true);
}

void ScoreEntryWindow::chooseUntestedSubjects()
{
    UntestedSubjectsDialog dialog(m_session, m_prompter, this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    if (dialog.exec() == QDialog::Accepted)
        showSheet();
}

void ScoreEntryWindow::editSheetAttributes()
{
    TestLockDialog dialog(m_session, m_prompter, this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height() + 20);
    dialog.exec();
    takeTestNames(m_session, dialog.captions());
    rebuildTabs();
    applyTabBehaviour();
    m_grid->horizontalHeader()->viewport()->update();
    m_grid->viewport()->update();
}

void ScoreEntryWindow::printReports()
{
    // The reports print what is on disk and in the sheet: the scores are saved first.
    m_entry.storeAndWrite();
    updateStatus();
    printer();
    ReportDialog dialog(m_session, m_prompter, m_tabs->tabText(m_tabs->currentIndex()), this);
    dialog.move(frameGeometry().left() + 5, geometry().top() + m_toolBar->height());
    dialog.exec();
}

void ScoreEntryWindow::saveScores()
{
    m_entry.save();
    updateStatus();
}

void ScoreEntryWindow::openSchoolYear()
{
    m_entry.storeAndWrite();
    m_entry.writeSheetData();
    updateStatus();
    if (!m_chooseSchoolYear || !m_chooseSchoolYear(this))
        return;
    m_entry.openGrade(ScoreEntry::OpenMoment::Reopen);
    showGrade();
}

printing::PrinterSelection &ScoreEntryWindow::printer()
{
    // The remembered printer is chosen when the form first prints, not when it opens:
    // asking the print system would lengthen every opening.
    if (!m_printerChosen) {
        ApplyPrintSettings(m_session, printing::CurrentPrinter());
        m_printerChosen = true;
    }
    return printing::CurrentPrinter();
}

void ScoreEntryWindow::setUpPrinter()
{
    printing::PrinterSelection &printer = this->printer();
    if (!printer.hasPrinter()) {
        m_prompter.message(QStringLiteral("プリンタがインストールされていません。"));
        return;
    }
    printing::PrinterSetupDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted)
        TakePrintSettings(m_session, printer);
}

void ScoreEntryWindow::importText()
{
    if (!textimport::mayImport(m_entry, m_session, m_prompter))
        return;
    TextImportDialog dialog(m_session, m_prompter, m_entry.grid(), this);
    dialog.move(frameGeometry().right() + 1, frameGeometry().top());
    const GridSnapshot before = m_entry.scoreSnapshot();
    if (dialog.exec() == QDialog::Accepted) {
        m_entry.dropPendingDigit();
        m_entry.recordImport(before);
        // Imported scores are typing not yet saved: the crash journal keeps them too.
        m_entry.journalChanges();
    }
}

void ScoreEntryWindow::exportText()
{
    // The export reads the sheet: the grid's typing goes there first.
    m_entry.storeGrid();
    TextExportDialog dialog(m_session, m_prompter, this);
    dialog.move(frameGeometry().right() + 1, frameGeometry().top());
    dialog.exec();
}

void ScoreEntryWindow::showHelp()
{
    if (!HelpWindow::showContents())
        m_prompter.message(QStringLiteral("ヘルプのファイルが見つかりません。"));
}

void ScoreEntryWindow::undoChange()
{
    // With nothing left to take back, Ctrl+Z reads the file again as it always has.
    if (m_entry.canUndo())
        m_entry.undo();
    else
        reloadScores();
    updateStatus();
}

void ScoreEntryWindow::reloadScores()
{
    // Reading the file again throws away everything typed since the last save: that
    // needs a yes.
    if (m_entry.holdsUnsavedScores() &&
        m_prompter.askSafely(QStringLiteral("入力中の素点を破棄して、ファイルから読み直しますか？"),
                             Prompter::Buttons::YesNo) != Prompter::Answer::Yes)
        return;
    m_entry.reload();
    updateStatus();
}

void ScoreEntryWindow::findStudent()
{
    if (!m_find)
        m_find = formstyle::findDialog(this, m_findText, QString(), [this] { findNext(); });
    m_find->show();
    m_find->raise();
    m_findText->setFocus();
}

void ScoreEntryWindow::findNext()
{
    if (const auto row = m_entry.find(m_findText->text())) {
        m_grid->scrollRowToTop(*row);
        updateStatus();
        return;
    }
    // After the message box the keyboard must go back to the search box: in the grid
    // the next digits typed would overwrite a score.
    m_find->activateWindow();
    m_findText->setFocus();
    m_findText->selectAll();
}

void ScoreEntryWindow::done(int result)
{
    if (!m_closed) {
        // What could not be saved stays on screen (and in the journal): closing now
        // would lose it.
        if (!m_entry.closeForm())
            return;
        m_closed = true;
        m_session.EntryLeft = frameGeometry().x();
        m_session.EntryTop = frameGeometry().y();
        m_session.EntryHeight = height();
    }
    QDialog::done(result);
}
