/*
 * A window for editing one grade's roster. It lays out a menu bar, a tool bar, the RosterGridView
 * over the editor's grid model and a status line, and it routes each command to the editor, to the
 * undo history or to the class-change state. Every change goes through m_editor.table().
 * m_history.record wraps each change as one undo step, and m_change.active() blocks most commands
 * while a class change runs. Construction loads, then shows the grade, then places the window.
 * done saves before closing and stores the window's position in the session for next time.
 */
#include "roster/ui/RosterWindow.h"

#include "data/SchoolYear.h"
#include "data/Session.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "platform/Cp932.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "roster/NumberFill.h"
#include "roster/RosterText.h"
#include "roster/TablePrint.h"
#include "roster/ui/ClassAssignmentDialog.h"
#include "roster/ui/NumberFillDialog.h"
#include "roster/ui/RosterGridView.h"
#include "roster/ui/RosterPrint.h"
#include "roster/ui/SexPalette.h"
#include "roster/ui/TeacherNamesDialog.h"
#include "scores/GridHelpers.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The height used when the session has no saved roster height (-1).
constexpr int DefaultHeight = 600;

// Text-only, auto-raised buttons; buildToolBar later fixes each one's width to its caption.
QToolButton *toolButton(const QString &name, const QString &text, const QString &hint,
                        QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

} // namespace

RosterWindow::RosterWindow(Session &session, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint),
      m_session(session), m_prompter(prompter), m_editor(session, prompter),
      m_change(session, prompter)
{
    setObjectName(QStringLiteral("RosterWindow"));
    // The default chooser, which setClassSettingChooser can replace.
    m_chooseClasses = ClassSettingDialogChooser(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The menu bar must exist before buildMenus, which finds it with findChild.
    column->setMenuBar(new QMenuBar(this));
    column->addWidget(buildToolBar());
    m_grid = new RosterGridView(m_editor.table(), this);
    column->addWidget(m_grid, 1);
    // Stays hidden until showGrade finds the grade read-only and shows the reason.
    statusLine = new QLabel(this);
    statusLine->setObjectName(QStringLiteral("statusLine"));
    statusLine->setContentsMargins(4, 2, 4, 2);
    statusLine->setWordWrap(true);
    statusLine->hide();
    column->addWidget(statusLine);
    auto *popup = new QMenu(this);
    buildMenus(popup);
    m_grid->setPopupMenu(popup);
    connect(m_grid, &RosterGridView::cellSelected, this, &RosterWindow::cellSelected);
    // Each cell the teacher types is one step of the table's history.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this,
            [this] { m_history.tableChanged(); });
    m_grid->setKeyInterceptor([this](QKeyEvent *event) { return classChangeKey(event); });
    // Text is refused only when cp932::encode fails; the error it fills in begins the message.
    m_grid->rosterModel()->acceptText = [this](const QString &text) {
        QString error;
        if (cp932::encode(text, &error))
            return true;
        // Stored, it would become "?" in every file and print. Said once the cell
        // editor has closed, not from inside its commit.
        QTimer::singleShot(0, this, [this, error] {
            m_prompter.message(error + QStringLiteral("\nこの文字は名簿に保存できません。"
                                                      "別の文字に置き換えてください。"));
        });
        return false;
    };

    m_session.TestNo = -1;
    // showGrade reads the loaded grade's read-only state and resets the history, so it must follow
    // load.
    m_editor.load();
    showGrade();
    placeWindow();
}

RosterWindow::~RosterWindow()
{
    // The view works on the editor's grid model; it must go before the editor does.
    delete m_grid;
}

void RosterWindow::setSchoolYearChooser(std::function<bool(QWidget *)> chooser)
{
    m_chooseSchoolYear = std::move(chooser);
}

void RosterWindow::setClassSettingChooser(ClassSettingChooser chooser)
{
    m_chooseClasses = std::move(chooser);
}

// add binds each handler to this through formstyle::addFormCommand and returns the QAction. The
// copy, cut, paste and erase actions are kept so that the popup can trigger them.
void RosterWindow::buildMenus(QMenu *popup)
{
    auto *bar = findChild<QMenuBar *>();
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys, auto handler) {
        return formstyle::addFormCommand(this, menu, text, keys, handler);
    };
    // An empty key sequence gives a command no shortcut.
    const QKeySequence none;
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, QStringLiteral("開く(&O)..."), none, &RosterWindow::openSchoolYear);
    add(file, QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S),
        &RosterWindow::saveRoster);
    add(file, QStringLiteral("テキスト　読込"), none, &RosterWindow::importText);
    add(file, QStringLiteral("名簿　確認印刷(&P)..."), none, &RosterWindow::printRoster);
    add(file, QStringLiteral("メニューへ(&X)"), none, &QDialog::close);

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    numberFillAction = add(edit, QStringLiteral("番号埋込(&I)"), none, &RosterWindow::numberFill);
    classChangeAction =
        add(edit, QStringLiteral("クラス替え(&C)"), none, &RosterWindow::classChange);
    add(edit, QStringLiteral("名簿初期化(&Y)"), none, &RosterWindow::initialiseRoster);
    add(edit, QStringLiteral("担任設定(&Z)"), none, &RosterWindow::editTeachers);
    add(edit, QStringLiteral("検索(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_F),
        &RosterWindow::findStudent);
    edit->addSeparator();
    GridModel &table = m_editor.table();
    add(edit, QStringLiteral("元に戻す(&U)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
        [this] { undoChange(false); });
    // setShortcuts replaces the single shortcut given to add, so redo answers both Ctrl+Y and
    // Ctrl+Shift+Z.
    add(edit, QStringLiteral("やり直し(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y),
        [this] { undoChange(true); })
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Copy has no refuseEdit guard, so it also works on a read-only grade; cut, paste and erase
    // beep there instead.
    QAction *copy = add(edit, QStringLiteral("コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C),
                        [&table] { copySelection(table); });
    QAction *cut = add(edit, QStringLiteral("切り取り(&T)"), QKeySequence(Qt::CTRL | Qt::Key_X),
                       [this, &table] {
                           if (refuseEdit())
                               return;
                           // blankEmptySexCells runs inside the recorded lambda, so its effect is
                           // undone in the same step as the cut.
                           m_history.record<CutCommand>([&table] {
                               cutSelection(table);
                               roster::blankEmptySexCells(table);
                           });
                       });
    QAction *paste = add(edit, QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V),
                         [this, &table] {
                             if (refuseEdit())
                                 return;
                             // A paste that brings a character code page 932 lacks is
                             // taken back whole, and leaves no step to undo.
                             QString problem;
                             // problem is captured by reference, so the message is shown after
                             // record returns and outside the recorded change.
                             m_history.record<PasteCommand>([&table, &problem] {
                                 const QList<QStringList> before = roster::rosterCells(table);
                                 ::paste(table);
                                 roster::blankEmptySexCells(table);
                                 problem = roster::unstorableTextProblem(table);
                                 if (!problem.isEmpty())
                                     roster::restoreRosterCells(table, before);
                             });
                             if (!problem.isEmpty())
                                 m_prompter.message(problem);
                         });
    QAction *erase =
        add(edit, QStringLiteral("消去(&D)"), QKeySequence(Qt::Key_Delete), [this, &table] {
            if (refuseEdit())
                return;
            // Turning keepEditing off means that cellSelected no longer reopens cell editors after
            // a delete.
            m_grid->setKeepEditing(false);
            m_history.record<DeleteCommand>([&table] {
                clearSelection(table);
                roster::blankEmptySexCells(table);
            });
        });
    // Each popup item triggers the matching menu action, so the read-only guard and the history
    // step are the same for both; the shortcuts stay on the menu actions.
    for (auto [action, text] :
         {std::pair{copy, u"コピー"}, {cut, u"切り取り"}, {paste, u"貼り付け"}, {erase, u"消去"}}) {
        QAction *item = popup->addAction(QString::fromUtf16(text));
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
}

QToolBar *RosterWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // The window is only as wide as the table: the buttons must fit in one row.
    m_toolBar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 2px; }"));
    m_toolBar->layout()->setSpacing(0);
    m_toolBar->layout()->setContentsMargins(1, 1, 1, 1);
    // Tool buttons use a 12 px font; the grade buttons below use a 16 px bold copy of it.
    QFont buttonFont = font();
    buttonFont.setPixelSize(12);
    m_toolBar->setFont(buttonFont);
    auto place = [this](QToolButton *b, auto handler) {
        m_toolBar->addWidget(b);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    exitButton = place(toolButton(u"exitButton"_qs, u"終了"_qs, u"名簿管理　終了"_qs, this),
                       &QDialog::close);
    openButton = place(toolButton(u"openButton"_qs, u"開く"_qs, u"名簿読込"_qs, this),
                       &RosterWindow::openSchoolYear);
    gradeButtons = new QButtonGroup(this);
    QFont gradeFont = buttonFont;
    gradeFont.setPixelSize(16);
    gradeFont.setBold(true);
    // The button ids are 1 to 3, matching EditGrade. showGrade looks a button up by that id, and
    // idClicked passes the id to gradeClick.
    static const char16_t *const grades[] = {u"１年", u"２年", u"３年"};
    for (int g = 1; g <= 3; ++g) {
        auto *b = toolButton(QStringLiteral("gradeButton%1").arg(g),
                             QString::fromUtf16(grades[g - 1]), QString(), this);
        b->setCheckable(true);
        b->setFont(gradeFont);
        gradeButtons->addButton(b, g);
        m_toolBar->addWidget(b);
    }
    connect(gradeButtons, &QButtonGroup::idClicked, this, &RosterWindow::gradeClick);
    teacherButton = place(toolButton(u"teacherButton"_qs, u"担任"_qs, u"担任名設定"_qs, this),
                          &RosterWindow::editTeachers);
    numberFillButton =
        place(toolButton(u"numberFillButton"_qs, u"番号埋込"_qs, u"番号埋込"_qs, this),
              &RosterWindow::numberFill);
    classChangeButton =
        place(toolButton(u"classChangeButton"_qs, u"クラス替え"_qs, u"クラス替え"_qs, this),
              &RosterWindow::classChange);
    // Each button just wide enough for its caption.
    for (QToolButton *b : m_toolBar->findChildren<QToolButton *>()) {
        // A caption 40 px wide gets a 46 px button. A button without text keeps its default width.
        if (!b->text().isEmpty())
            b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 6);
    }
    return m_toolBar;
}

// The window's width is fixed from the view's needed width plus 2. A RosterHeight of -1 means
// nothing is saved: the window opens at the main window's top-left at DefaultHeight. Otherwise the
// saved place is used, with the height clamped, so a saved 150 opens at 200.
void RosterWindow::placeWindow()
{
    // The width shows every column and no more; only the height is the teacher's.
    setFixedWidth(m_grid->neededWidth() + 2);
    if (m_session.RosterHeight == -1) {
        move(m_session.MainLeft, m_session.MainTop);
        resize(width(), DefaultHeight);
    } else {
        move(m_session.RosterLeft, m_session.RosterTop);
        resize(width(), std::clamp(m_session.RosterHeight, 200, 4000));
    }
}

// Refreshes everything that depends on the loaded grade: the title, the checked grade button, the
// model's classMax and readOnly, the status line, the column widths and the commands. Resetting
// the history last keeps undo from reaching back across a load or a grade switch.
void RosterWindow::showGrade()
{
    setWindowTitle(QStringLiteral("生徒名簿　管理 【%1年度】").arg(m_session.EditYear) +
                   (m_editor.readOnly() ? QStringLiteral("　読み取り専用") : QString()));
    // A grade outside 1 to 3 has no button, and then no grade button is checked.
    if (QAbstractButton *button = gradeButtons->button(m_session.EditGrade))
        button->setChecked(true);
    m_grid->rosterModel()->classMax = m_session.ClassMax;
    m_grid->rosterModel()->readOnly = m_editor.readOnly();
    statusLine->setText(m_editor.readOnlyReason());
    statusLine->setVisible(m_editor.readOnly());
    if (m_editor.readOnly())
        closePalette();
    m_grid->applyColumnWidths();
    m_grid->viewport()->update();
    updateCommands();
    m_history.reset();
}

// 5 px in from the window's left edge and 5 px below the tool bar.
QPoint RosterWindow::yearDialogPosition() const
{
    return {geometry().left() + 5, geometry().top() + m_toolBar->geometry().bottom() + 5};
}

void RosterWindow::updateCommands()
{
    const roster::RosterCommands commands = m_editor.commands();
    numberFillButton->setEnabled(commands.numberFill);
    classChangeButton->setEnabled(commands.classChange);
    numberFillAction->setEnabled(commands.numberFill);
    // During class change the menu item is its 実行, like the button.
    classChangeAction->setEnabled(commands.classChange || m_change.active());
}

// Returns true after a beep on a read-only grade; each caller then returns without changing
// anything.
bool RosterWindow::refuseEdit()
{
    if (!m_editor.readOnly())
        return false;
    m_prompter.beep();
    return true;
}

// Ignored during a class change; startClassChange also disables these buttons.
void RosterWindow::gradeClick(int grade)
{
    if (m_change.active())
        return;
    closePalette();
    m_grid->setInPlaceEditing(false);
    m_editor.switchGrade(grade);
    showGrade();
}

void RosterWindow::undoChange(bool redo)
{
    if (m_change.active() || m_editor.readOnly())
        return;
    // A cell being typed into is a change of its own, taken back first.
    m_grid->setInPlaceEditing(false);
    redo ? m_history.redo() : m_history.undo();
    // The view is brought back in line with the selection that undo or redo left in the model.
    m_grid->pullSelection();
    // What the table shows decides what is offered: 番号埋込 taken back may be run
    // again, and numbers put back close it, as the fill does.
    m_editor.storeTable();
    updateCommands();
}

void RosterWindow::saveRoster()
{
    // A class change in progress is saved by its own 実行.
    if (m_change.active())
        return;
    // The cell being typed into is part of what is saved; typing goes on after.
    const bool editing = m_grid->inPlaceEditing();
    m_grid->setInPlaceEditing(false);
    m_editor.saveWithRosterText();
    if (editing)
        m_grid->setInPlaceEditing(true);
}

void RosterWindow::openSchoolYear()
{
    if (m_change.active())
        return;
    m_grid->setInPlaceEditing(false);
    // If the save is declined or fails, or no year is chosen, the current year stays loaded and
    // shown.
    if (!m_editor.saveBeforeLeaving())
        return;
    if (!m_chooseSchoolYear || !m_chooseSchoolYear(this))
        return;
    m_editor.load();
    showGrade();
}

void RosterWindow::numberFill()
{
    if (m_change.active() || !m_editor.commands().numberFill)
        return;
    // The dialog starts from the class maximum and the grade's class count.
    NumberFillDialog dialog(m_session.ClassMax, m_session.ClassCount[m_session.EditGrade], this);
    // Dialogs and the palette open against the window's right frame edge.
    dialog.move(frameGeometry().right() + 1, frameGeometry().top());
    // A plan that cannot number every slot is said, and the dialog comes back.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted)
            return;
        const QString problem = roster::numberFillProblem(dialog.settings(), m_session.ClassMax);
        if (problem.isEmpty())
            break;
        m_prompter.message(problem);
    }
    // dialog is captured by reference; its settings are read while record runs, before numberFill
    // returns.
    m_history.record<NumberFillCommand>([this, &dialog] {
        roster::applyNumberFill(m_editor.table(), dialog.settings(), m_session.ClassMax);
    });
    // What the table shows decides what is offered next: a fill that numbered
    // nothing leaves 番号埋込 on offer.
    m_editor.storeTable();
    updateCommands();
}

// The same button and menu item first start a class change and then carry it out.
void RosterWindow::classChange()
{
    if (m_change.active())
        executeClassChange();
    else if (m_editor.commands().classChange)
        startClassChange();
}

void RosterWindow::selectCell(int column, int row)
{
    // The model's current cell is set first, because pullSelection copies it from the model into
    // the view.
    m_editor.table().setCurrent(column, row);
    m_grid->pullSelection();
    m_grid->setFocus();
}

void RosterWindow::startClassChange()
{
    closePalette();
    m_grid->setInPlaceEditing(false);
    // What the table shows is what moves up, unsaved edits included.
    m_editor.storeTable();
    // Any nonzero row is one without a reading; 0 means every row has one, and row 0 holds the
    // headings.
    if (const int row = roster::ClassChange::rowWithoutReading(m_editor.table())) {
        m_prompter.message(QStringLiteral("ふりがなの入力されていない生徒がいます。"));
        selectCell(roster::KanaColumn, row);
        return;
    }
    // The width before the 新組 column appears, restored when showNewClassColumn(false) runs.
    m_normalWidth = width();
    showNewClassColumn(true);
    // If start fails, the extra column is taken away again and the window stays in normal mode.
    if (!m_change.start(m_chooseClasses)) {
        showNewClassColumn(false);
        return;
    }
    for (QAbstractButton *b : gradeButtons->buttons())
        b->setEnabled(false);
    m_grid->setEditingAllowed(false);
    // leaveClassChange sets this back to (0, 1).
    m_editor.table().setFixed(roster::NewClassColumn, 1);
    // The first digit typed starts a fresh entry.
    m_entryUnderWay = false;
    selectCell(roster::NewClassColumn, 1);
    classChangeButton->setText(QStringLiteral("実行"));
}

void RosterWindow::executeClassChange()
{
    // A nonzero row is one with no new class; class-change mode stays on and that cell is
    // selected.
    if (const int row = roster::ClassChange::rowWithoutNewClass(m_editor.table())) {
        m_prompter.message(QStringLiteral("新クラスが入力されていません。"));
        selectCell(roster::NewClassColumn, row);
        return;
    }
    // Transferred students do not move up; they are named, not dropped silently.
    QStringList leftBehind;
    const GridModel &table = m_editor.table();
    // Row 0 is the heading row. A student whose sex cell begins with 転 is listed by number.
    for (int row = 1; row < table.rowCount(); ++row)
        if (table.cell(roster::SexColumn, row).startsWith(u'転'))
            leftBehind.append(table.cell(roster::NumberColumn, row));
    ClassAssignmentDialog dialog(m_session, m_prompter, m_change, m_editor.table(), this);
    dialog.move(frameGeometry().right() + 1, frameGeometry().top());
    // If the dialog is not ready or not accepted, class-change mode continues from the first
    // student.
    if (dialog.ready() && dialog.exec() == QDialog::Accepted) {
        leaveClassChange();
        // A year N, grade 2 roster gives a new roster for year N+1, grade 3.
        const int year = m_session.EditYear + 1;
        const int grade = m_session.EditGrade + 1;
        QString done = QStringLiteral("%1年度 %2年の名簿を作りました。").arg(year).arg(grade);
        if (!leftBehind.isEmpty())
            done += QStringLiteral("\n転出の生徒（番号 %1）は移していません。")
                        .arg(leftBehind.join(QStringLiteral("、")));
        done += QStringLiteral("\n\n新しい名簿を開きますか？");
        if (m_prompter.ask(done, Prompter::Buttons::YesNo) == Prompter::Answer::Yes)
            openNewGrade(year, grade);
        return;
    }
    m_entryUnderWay = false;
    selectCell(roster::NewClassColumn, 1);
}

void RosterWindow::openNewGrade(int year, int grade)
{
    // A declined save leaves the current roster open.
    if (!m_editor.saveBeforeLeaving())
        return;
    // As 開く does: the whole program moves to that year.
    if (!AcceptSchoolYear(m_session, m_prompter, year, m_chooseClasses))
        return;
    // The grade is set only once AcceptSchoolYear has moved the session to the new year, and then
    // that roster is loaded.
    m_session.EditGrade = static_cast<std::uint8_t>(grade);
    m_editor.load();
    showGrade();
}

void RosterWindow::showNewClassColumn(bool shown)
{
    GridModel &table = m_editor.table();
    // Hiding the column shrinks the grid to roster::Columns, so the typed new-class digits go with
    // it.
    table.setSize(shown ? roster::NewClassColumn + 1 : roster::Columns, table.rowCount());
    if (shown) {
        table.setColumnWidth(roster::NewClassColumn, roster::NewClassWidth);
        table.setCell(roster::NewClassColumn, 0, QStringLiteral("新組"));
    }
    m_grid->applyColumnWidths();
    // Shown, the width fits the wider table as placeWindow does; hidden, it returns to the width
    // saved in startClassChange.
    setFixedWidth(shown ? m_grid->neededWidth() + 2 : m_normalWidth);
}

// Undoes startClassChange in reverse: it ends the change, unfixes the column, removes it, allows
// editing again, re-enables the grades and restores the caption.
void RosterWindow::leaveClassChange()
{
    m_change.finish();
    m_editor.table().setFixed(0, 1);
    showNewClassColumn(false);
    m_grid->setEditingAllowed(true);
    for (QAbstractButton *b : gradeButtons->buttons())
        b->setEnabled(true);
    classChangeButton->setText(QStringLiteral("クラス替え"));
    selectCell(roster::NumberColumn, 1);
}

// In class-change mode only digits reach the table, and only its 新組 column.
bool RosterWindow::classChangeKey(QKeyEvent *event)
{
    // Outside class change every key goes on to the view as usual.
    if (!m_change.active())
        return false;
    const int key = event->key();
    // Enter, Enter on the keypad and F2 are swallowed so that no cell editor opens.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)
        return true;
    const QString text = event->text();
    // Keys with no printable text, such as arrows, and Ctrl shortcuts pass through to the view and
    // the menus.
    if (text.isEmpty() || !text.at(0).isPrint() || (event->modifiers() & Qt::ControlModifier))
        return false;
    const QChar digit = text.at(0);
    GridModel &table = m_editor.table();
    const int row = table.currentRow();
    // Any other printable key is swallowed: a non-digit, or a digit typed outside the 新組 column.
    if (digit < u'0' || digit > u'9' || table.currentColumn() != roster::NewClassColumn)
        return true;
    // typeDigit combines the cell's text, the digit and whether an entry is under way. Its result
    // gives the new text, the next under-way state and whether to move to the next student's row.
    const roster::NewClassEntry entry =
        m_change.typeDigit(table.cell(roster::NewClassColumn, row), digit, m_entryUnderWay);
    table.setCell(roster::NewClassColumn, row, entry.text);
    m_entryUnderWay = entry.underWay;
    if (entry.moveOn)
        selectCell(roster::NewClassColumn, roster::ClassChange::nextStudentRow(table, row));
    return true;
}

void RosterWindow::editTeachers()
{
    if (m_change.active())
        return;
    TeacherNamesDialog dialog(m_session, m_prompter, this);
    // A TeacherHeight of -1 means no saved place, so the dialog opens 10 px below the tool bar.
    if (m_session.TeacherHeight == -1)
        dialog.move(geometry().left() + 10, geometry().top() + m_toolBar->geometry().bottom() + 10);
    else
        dialog.move(m_session.TeacherLeft, m_session.TeacherTop);
    dialog.exec();
    // The dialog's place and height are stored however it was closed.
    m_session.TeacherLeft = dialog.frameGeometry().x();
    m_session.TeacherTop = dialog.frameGeometry().y();
    m_session.TeacherHeight = dialog.height();
}

void RosterWindow::initialiseRoster()
{
    if (m_change.active())
        return;
    closePalette();
    m_grid->setInPlaceEditing(false);
    // The editor is given the class chooser; showGrade afterwards resets the history.
    m_editor.initialise(m_chooseClasses);
    showGrade();
}

void RosterWindow::importText()
{
    if (m_change.active())
        return;
    // A read-only grade gets the editor's message, not a beep.
    if (m_editor.readOnly()) {
        m_prompter.message(m_editor.refusedMessage());
        return;
    }
    const QString path = m_prompter.chooseOpenFile(
        QStringLiteral("テキスト　読込"), m_session.DataPath,
        QStringLiteral("テキストファイル (*.txt *.csv *.prn *.dat);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    m_grid->setInPlaceEditing(false);
    // path is captured by reference, so the import runs while record does, as a single undo step.
    m_history.record<ImportCommand>([this, &path] { m_editor.importText(path); });
    updateCommands();
}

void RosterWindow::findStudent()
{
    // The find dialog is made once and reused; findDialog also sets m_findText, which findNext
    // reads.
    if (!m_find)
        m_find = formstyle::findDialog(this, m_findText, QStringLiteral("番号・氏名・ふりがな"),
                                       [this] { findNext(); });
    m_find->show();
    m_find->raise();
    m_findText->setFocus();
}

void RosterWindow::findNext()
{
    // The search starts from the current row; a hit selects the name cell in that row.
    if (const auto row = roster::findRosterRow(m_editor.table(), m_findText->text(),
                                               m_editor.table().currentRow())) {
        selectCell(roster::NameColumn, *row);
        return;
    }
    m_prompter.message(QStringLiteral("「%1」は見つかりませんでした。").arg(m_findText->text()));
    // On a miss the search text is refocused and selected so that it can be typed over.
    m_find->activateWindow();
    m_findText->setFocus();
    m_findText->selectAll();
}

void RosterWindow::printRoster()
{
    if (m_change.active())
        return;
    m_grid->setInPlaceEditing(false);
    RunRosterPrint(this, m_session, m_prompter, m_editor.table());
}

void RosterWindow::cellSelected(int column, int row)
{
    (void)row;
    // Any cell change ends a partly typed new-class number, so the next digit starts fresh.
    m_entryUnderWay = false;
    if (m_change.active())
        return;
    // The sex column takes no typing: its values come from the palette, which stays closed on a
    // read-only grade.
    if (column == roster::SexColumn) {
        m_grid->setInPlaceEditing(false);
        if (!m_editor.readOnly())
            openPalette();
        return;
    }
    closePalette();
    // Elsewhere, in-place editing follows keepEditing, which erase turns off.
    m_grid->setInPlaceEditing(m_grid->keepEditing());
}

void RosterWindow::openPalette()
{
    // Made once, on first use; each chosen action is passed on as an int.
    if (!m_palette) {
        m_palette = new SexPalette(this);
        connect(m_palette, &SexPalette::actionChosen, this,
                [this](roster::PaletteAction action) { applyPalette(int(action)); });
    }
    // It is placed only when it appears; moveEvent keeps it beside the window afterwards.
    if (!m_palette->isVisible()) {
        m_palette->move(frameGeometry().right() + 1, frameGeometry().top());
        m_palette->show();
    }
    // Focus returns to the table, so keys keep reaching the grid while the palette is shown.
    activateWindow();
    m_grid->setFocus();
}

void RosterWindow::closePalette()
{
    if (m_palette)
        m_palette->hide();
}

void RosterWindow::applyPalette(int action)
{
    if (refuseEdit())
        return;
    // The action becomes one undo step; afterwards the view takes the model's selection and the
    // table gets focus back.
    m_history.record<PaletteCommand>([this, action] {
        roster::applyPaletteAction(m_editor.table(), roster::PaletteAction(action));
    });
    m_grid->pullSelection();
    activateWindow();
    m_grid->setFocus();
}

void RosterWindow::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Maximised, the editor keeps its width and only reaches from the screen's top to
    // its bottom where it stands.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        if (const QScreen *shown = screen()) {
            const QRect area = shown->availableGeometry();
            setGeometry(geometry().left(), area.top(), width(), area.height());
        }
    }
}

void RosterWindow::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // A visible palette follows the window's right edge.
    if (m_palette && m_palette->isVisible())
        m_palette->move(frameGeometry().right() + 1, frameGeometry().top());
}

void RosterWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc with no cell being edited would close the editor at once; the window closes
    // with 終了 or its close button only.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// m_closed makes the save, the release and the stored position happen once. If saveBeforeLeaving
// returns false, QDialog::done is not reached and the window stays open. The stored left, top and
// height are what placeWindow uses next time.
void RosterWindow::done(int result)
{
    if (!m_closed) {
        closePalette();
        m_grid->setInPlaceEditing(false);
        if (!m_editor.saveBeforeLeaving())
            return;
        m_closed = true;
        m_editor.release();
        m_session.RosterLeft = frameGeometry().x();
        m_session.RosterTop = frameGeometry().y();
        m_session.RosterHeight = height();
    }
    QDialog::done(result);
}
