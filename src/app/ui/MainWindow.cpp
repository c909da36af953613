/*
 * Main menu window that builds four tagged buttons and routes every click through one slot that
 * switches on the tag. The menu is hidden while a work form or the environment dialog runs
 * modally. Clicking the title picture opens the version dialog centred on the menu. After each
 * show, a queued check locates the year's data, opening the environment dialog when it is missing,
 * then reads the class data and places the window. Closing stores the position, runs FinishRun
 * behind a wait notice and closes help windows.
 */
#include "app/ui/MainWindow.h"

#include "app/ui/AboutDialog.h"
#include "app/ui/SchoolYearDialog.h"
#include "app/ui/WaitNotice.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "maintenance/ui/EnvironmentDialog.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HelpWindow.h"
#include "roster/ui/RosterWindow.h"
#include "scores/ui/ScoreEntryWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace {
// Dynamic property name holding each menu button's number, which openMenuItem reads back.
const char TagProperty[] = "Tag";
} // namespace

// Only a title bar, system menu and close button are requested; the fixed-size hint asks Windows
// for a frame that cannot be resized.
MainWindow::MainWindow(Session &session, Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("成績処理　『カルテン』"));
    setFixedSize(288, 320);
    setAutoFillBackground(true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, formstyle::skyBlue());
    setPalette(sky);

    // The remembered heights start unknown until the settings file is read.
    session.RosterHeight = -1;
    session.EntryHeight = -1;
    session.TeacherHeight = -1;
    session.ScoreChanged = false;

    titleImage = new QLabel(this);
    titleImage->setObjectName(QStringLiteral("titleImage"));
    titleImage->setPixmap(TitlePicture(248, 88));
    titleImage->setAlignment(Qt::AlignCenter);
    titleImage->setCursor(Qt::PointingHandCursor);
    titleImage->setToolTip(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // A label has no click signal, so eventFilter catches its left-button release instead.
    titleImage->installEventFilter(this);

    scoreEntryButton =
        menuButton(QStringLiteral("素　点　記　入"), 1, QStringLiteral("scoreEntryButton"));
    rosterButton = menuButton(QStringLiteral("名　簿　管　理"), 2, QStringLiteral("rosterButton"));
    environmentButton =
        menuButton(QStringLiteral("環　境　設　定"), 3, QStringLiteral("environmentButton"));
    quitButton = menuButton(QStringLiteral("終　　了"), 4, QStringLiteral("quitButton"));
    quitButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(titleImage);
    layout->addSpacing(4);
    for (QPushButton *button : {scoreEntryButton, rosterButton, environmentButton, quitButton})
        layout->addWidget(button);
}

// The tag, 1 to 4, is the case number openMenuItem switches on. The font is made 15% larger than
// the button's default and bold.
QPushButton *MainWindow::menuButton(const QString &caption, int tag, const QString &name)
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setProperty(TagProperty, tag);
    button->setMinimumHeight(36);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    button->setFont(font);
    connect(button, &QPushButton::clicked, this, &MainWindow::openMenuItem);
    return button;
}

void MainWindow::openMenuItem()
{
    const auto *button = qobject_cast<const QPushButton *>(sender());
    // A null sender, as from a direct call, or an unknown tag falls to default and does nothing.
    switch (button ? button->property(TagProperty).toInt() : 0) {
    case 1:
        // The score entry opens only when MayEnterScores allows it; otherwise the menu stays shown
        // as it is.
        if (MayEnterScores(m_session, m_prompter))
            runHidden([this] { openScoreEntry(); });
        break;
    case 2:
        runHidden([this] { openRoster(); });
        break;
    case 3:
        runHidden([this] {
            EnvironmentDialog dialog(m_session, m_prompter, false, this);
            dialog.exec();
        });
        break;
    case 4:
        close();
        break;
    default:
        break;
    }
}

// Blocking: work runs a modal form, and the menu reappears only after it returns. Showing again
// fires showEvent, so the data check runs again after every form.
void MainWindow::runHidden(const std::function<void()> &work)
{
    hide();
    work();
    show();
}

void MainWindow::openScoreEntry()
{
    // Created on the stack and run with exec, so the form is destroyed when this method returns.
    ScoreEntryWindow form(m_session, m_prompter, this);
    // "開く" of the score entry asks for another school year with the year dialog.
    form.setSchoolYearChooser([this](QWidget *owner) {
        SchoolYearDialog yearDialog(m_session, m_prompter, owner);
        return yearDialog.exec() == QDialog::Accepted;
    });
    form.exec();
}

void MainWindow::openRoster()
{
    if (RosterNeedsSchoolYear(m_session)) {
        SchoolYearDialog yearDialog(m_session, m_prompter, this);
        if (yearDialog.exec() != QDialog::Accepted)
            return;
    }
    RosterWindow form(m_session, m_prompter, this);
    // "開く" of the roster asks for another school year with the year dialog.
    form.setSchoolYearChooser([this, &form](QWidget *owner) {
        SchoolYearDialog yearDialog(m_session, m_prompter, owner);
        yearDialog.move(form.yearDialogPosition());
        return yearDialog.exec() == QDialog::Accepted;
    });
    form.exec();
    // The roster may have moved the program to another year or grade (開く, a grade
    // button, the new grade after class change).
    setWindowTitle(MainMenuCaption(m_session));
}

void MainWindow::showAbout()
{
    AboutDialog box(this);
    box.adjustSize();
    const QRect frame = frameGeometry();
    // Centres the box on the menu's frame. For a menu 288 wide at x = 100 and a box 200 wide, the
    // box's left edge is 100 + (288 - 200) / 2 = 144.
    box.move(frame.left() + (frame.width() - box.width()) / 2,
             frame.top() + (frame.height() - box.height()) / 2);
    box.exec();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == titleImage && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        showAbout();
        // Returning true consumes the release so the label does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The checks may open the environment dialog, which must come after the menu is up.
    if (!m_dataCheckPending) {
        m_dataCheckPending = true;
        // Queued with a zero timer so the check runs after the show event has finished and the
        // window is on screen. The pending flag keeps several shows before the timer fires from
        // queuing more than one check.
        QTimer::singleShot(0, this, &MainWindow::checkDataOnShow);
    }
}

void MainWindow::checkDataOnShow()
{
    m_dataCheckPending = false;
    // The menu may already be hidden again when the timer fires; then the check is skipped.
    if (!isVisible())
        return;
    if (!LocateYearData(m_session)) {
        m_prompter.message(QStringLiteral("成績データが見つかりません。"));
        EnvironmentDialog dialog(m_session, m_prompter, true, this);
        dialog.exec();
    }
    // Runs whether or not the data was found, reading the year in EditYear as it stands after any
    // environment dialog.
    ReadClassData(m_session, m_prompter, m_session.EditYear);
    setWindowTitle(MainMenuCaption(m_session));
    // Runs after every show, so the menu returns to the stored MainLeft/MainTop position each
    // time.
    move(m_session.MainLeft, m_session.MainTop);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    finishRun();
    closeHelpWindows();
    // The close is always accepted; nothing here cancels it.
    event->accept();
}

void MainWindow::finishRun()
{
    // The position is stored before FinishRun, so the values saved on closing include it.
    m_session.MainLeft = frameGeometry().left();
    m_session.MainTop = frameGeometry().top();
    WaitNotice *wait = nullptr;
    // The callback creates the wait notice and dims the menu to 100/255, about 39% opacity. The
    // notice is deleted after FinishRun returns; if the callback never ran, wait is still null and
    // the delete does nothing.
    FinishRun(m_session, m_prompter, [this, &wait] {
        setWindowOpacity(100 / 255.0);
        wait = new WaitNotice(this);
        wait->showCentredOn(this);
    });
    delete wait;
}

void MainWindow::closeHelpWindows()
{
    // Closes the program's own help windows before the external viewer's.
    HelpWindow::closeOpen();
#ifdef Q_OS_WIN
    // The help viewer's windows close with the program.
    for (const wchar_t *title : {L"トピックの検索: カルテン", L"カルテン"})
        if (HWND window = FindWindowW(nullptr, title))
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
#endif
}
