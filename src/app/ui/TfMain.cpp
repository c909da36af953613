/*
 * Main menu window with four tagged buttons. One slot switches on the clicked button's tag and
 * hides the menu while a modal form or dialog runs. Clicking the title picture opens the version
 * box centred on the menu. Each show queues a check that locates the year's data, opening the
 * setup dialog when it is missing, then reads the class data and places the window. Closing stores
 * the position, runs FinishRun behind a wait notice and, on Windows, closes the help viewer's
 * windows.
 */
#include "app/ui/TfMain.h"

#include "app/Session.h"
#include "app/YearFiles.h"
#include "app/ui/FormStyle.h"
#include "app/ui/TAboutBox.h"
#include "app/ui/TForm5.h"
#include "app/ui/TfMessage.h"
#include "maintenance/ui/TShokiDlg.h"
#include "platform/Prompter.h"
#include "scores/ui/TfTable.h"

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
// Dynamic property name holding each menu button's number, which ArBitBtn1Click reads back.
const char TagProperty[] = "Tag";
} // namespace

// Only a title bar, system menu and close button are requested; the fixed-size hint asks Windows
// for a frame that cannot be resized.
TfMain::TfMain(Session &session, Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_session(session), m_prompter(prompter)
{
    setObjectName(QStringLiteral("fMain"));
    setWindowTitle(QStringLiteral("成績処理　『カルテン』"));
    setFixedSize(288, 320);
    setAutoFillBackground(true);
    QPalette sky = palette();
    sky.setColor(QPalette::Window, formstyle::skyBlue());
    setPalette(sky);

    // FormCreate: the remembered heights start unknown until the settings file is read.
    session.RosterHeight = -1;
    session.EntryHeight = -1;
    session.TeacherHeight = -1;
    session.ScoreChanged = false;

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(TitlePicture(248, 88));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    // A label has no click signal, so eventFilter catches its left-button release instead.
    Image1->installEventFilter(this);

    mBtn1 = menuButton(QStringLiteral("素　点　記　入"), 1);
    mBtn2 = menuButton(QStringLiteral("名　簿　管　理"), 2);
    mBtn3 = menuButton(QStringLiteral("環　境　設　定"), 3);
    mBtn4 = menuButton(QStringLiteral("終　　了"), 4);
    mBtn4->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    layout->setSpacing(10);
    layout->addWidget(Image1);
    layout->addSpacing(4);
    for (QPushButton *button : {mBtn1, mBtn2, mBtn3, mBtn4})
        layout->addWidget(button);
}

QPushButton *TfMain::menuButton(const QString &caption, int tag)
{
    auto *button = new QPushButton(caption, this);
    // Named mBtn plus the tag, so the four buttons are mBtn1 to mBtn4.
    button->setObjectName(QStringLiteral("mBtn") + QString::number(tag));
    button->setProperty(TagProperty, tag);
    button->setMinimumHeight(36);
    QFont font = button->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    font.setBold(true);
    button->setFont(font);
    connect(button, &QPushButton::clicked, this, &TfMain::ArBitBtn1Click);
    return button;
}

void TfMain::ArBitBtn1Click()
{
    const auto *button = qobject_cast<const QPushButton *>(sender());
    // A null sender, as from a direct call, or an unknown tag falls to default and does nothing.
    switch (button ? button->property(TagProperty).toInt() : 0) {
    case 1:
        // The score table opens only when MayEnterScores allows it.
        if (MayEnterScores(m_session, m_prompter))
            runHidden([this] { openScoreEntry(); });
        break;
    case 2:
        runHidden([this] { openRoster(); });
        break;
    case 3:
        runHidden([this] {
            TShokiDlg dialog(m_session, m_prompter, false, this);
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
// fires showEvent, so FormShow runs again after every form.
void TfMain::runHidden(const std::function<void()> &work)
{
    hide();
    work();
    show();
}

void TfMain::openScoreEntry()
{
    // Created on the stack and run with exec, so the table form is destroyed when this method
    // returns.
    TfTable form(m_session, m_prompter, this);
    // "開く" of the score entry asks for another school year with the year dialog.
    form.setSchoolYearChooser([this](QWidget *owner) {
        TForm5 yearDialog(m_session, m_prompter, owner);
        return yearDialog.exec() == QDialog::Accepted;
    });
    form.exec();
}

void TfMain::openRoster()
{
    // The year is asked for only when RosterNeedsSchoolYear says so. Cancelling the year dialog
    // returns without the message.
    if (RosterNeedsSchoolYear(m_session)) {
        TForm5 yearDialog(m_session, m_prompter, this);
        if (yearDialog.exec() != QDialog::Accepted)
            return;
    }
    // The roster editor comes with a later version of the program; until then the
    // teacher is told so instead of seeing nothing happen.
    m_prompter.message(QStringLiteral("名簿管理は、このバージョンではまだ使えません。"));
}

void TfMain::Image1Click()
{
    TAboutBox box(this);
    box.adjustSize();
    const QRect frame = frameGeometry();
    // Centres the box on the menu's frame. For a menu 288 wide at x = 100 and a box 200 wide, the
    // box's left edge is 100 + (288 - 200) / 2 = 144.
    box.move(frame.left() + (frame.width() - box.width()) / 2,
             frame.top() + (frame.height() - box.height()) / 2);
    box.exec();
}

bool TfMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Image1Click();
        // Returning true consumes the release so the label does not handle it as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The checks may open the environment dialog, which must come after the menu is up.
    if (!m_formShowPending) {
        m_formShowPending = true;
        // Queued with a zero timer so FormShow runs after the show event has finished. The pending
        // flag stops repeated shows from queuing more than one call.
        QTimer::singleShot(0, this, &TfMain::FormShow);
    }
}

void TfMain::FormShow()
{
    m_formShowPending = false;
    // The menu may already be hidden again when the timer fires; then nothing is checked.
    if (!isVisible())
        return;
    if (!LocateYearData(m_session)) {
        m_prompter.message(QStringLiteral("成績データが見つかりません。"));
        TShokiDlg dialog(m_session, m_prompter, true, this);
        dialog.exec();
    }
    // Runs whether or not the data was found, using EditYear as it stands after any setup dialog.
    ReadClassData(m_session, m_prompter, m_session.EditYear);
    setWindowTitle(MainMenuCaption(m_session));
    move(m_session.MainLeft, m_session.MainTop);
}

void TfMain::closeEvent(QCloseEvent *event)
{
    FormCloseQuery();
    FormClose();
    // The close is always accepted; nothing here cancels it.
    event->accept();
}

void TfMain::FormCloseQuery()
{
    // The position is stored before FinishRun, so the values saved on closing include it.
    m_session.MainLeft = frameGeometry().left();
    m_session.MainTop = frameGeometry().top();
    TfMessage *wait = nullptr;
    // The callback creates the wait notice and dims the menu to 100/255, about 39% opacity. The
    // notice is deleted after FinishRun returns; if the callback never ran, wait is still null and
    // the delete does nothing.
    FinishRun(m_session, m_prompter, m_override, [this, &wait] {
        setWindowOpacity(100 / 255.0);
        wait = new TfMessage(this);
        wait->showCentredOn(this);
    });
    delete wait;
}

void TfMain::FormClose()
{
#ifdef Q_OS_WIN
    // The help viewer's windows close with the program.
    for (const wchar_t *title : {L"トピックの検索: カルテン", L"カルテン"})
        if (HWND window = FindWindowW(nullptr, title))
            PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
#endif
}
