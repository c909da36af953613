// The menus, toolbar and grade buttons of the score entry form, each wired to the
// form's handler or to the score entry command of the same name.
#include "scores/ui/ScoreEntryWindow.h"

#include "platform/ui/FormStyle.h"
#include "reports/GradeWorkbook.h"
#include "reports/ui/ProgressWindow.h"
#include "scores/ui/ScoreGridView.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds a text-only, auto-raised tool button; the object name lets the tests find it, and the
// grade and fill buttons turn auto-raise back off after the call.
QToolButton *button(const QString &name, const QString &text, const QString &hint, QWidget *parent)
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

void ScoreEntryWindow::buildMenus(QMenu *popup)
{
    // The constructor sets the layout's menu bar before it calls this, so this finds that bar and
    // the menus go into it.
    auto *bar = findChild<QMenuBar *>();
    // Every command goes through formstyle::addFormCommand with this window. The handler may be a
    // member function or a lambda. The returned action is kept for the edit items the pop-up
    // reuses below.
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys, auto handler) {
        return formstyle::addFormCommand(this, menu, text, keys, handler);
    };
    const QKeySequence none;
    QMenu *file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    add(file, QStringLiteral("開く(&O)..."), none, &ScoreEntryWindow::openSchoolYear);
    add(file, QStringLiteral("保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S),
        &ScoreEntryWindow::saveScores);
    add(file, QStringLiteral("テキスト 読込"), none, &ScoreEntryWindow::importText);
    add(file, QStringLiteral("テキスト 書込"), none, &ScoreEntryWindow::exportText);
    // As with the printed reports and the progress window, typing is stored and written before the
    // workbook is chosen and exported.
    add(file, QStringLiteral("エクセル出力"), none, [this] {
        m_entry.storeAndWrite();
        ChooseAndExportGradeWorkbook(m_session, m_prompter);
    });
    add(file, QStringLiteral("プリンタ設定(&P)"), none, &ScoreEntryWindow::setUpPrinter);
    add(file, QStringLiteral("シート属性(&S)"), none, &ScoreEntryWindow::editSheetAttributes);
    // On a dialog, close() leads to done(), which keeps the form open when closeForm() cannot save
    // what is on screen.
    add(file, QStringLiteral("メニューへ(&X)"), none, &QDialog::close);

    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    add(edit, QStringLiteral("縦方向入力"), QKeySequence(Qt::Key_F2),
        &ScoreEntryWindow::enterBySubject);
    add(edit, QStringLiteral("横方向入力"), QKeySequence(Qt::Key_F3),
        &ScoreEntryWindow::enterByStudent);
    add(edit, QStringLiteral("未試験科目指定"), QKeySequence(Qt::Key_F4),
        &ScoreEntryWindow::chooseUntestedSubjects);
    add(edit, QStringLiteral("元に戻す(&Z)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
        &ScoreEntryWindow::undoChange);
    // setShortcuts replaces the single key given to add, so redo answers both Ctrl+Y and
    // Ctrl+Shift+Z.
    QAction *redo =
        add(edit, QStringLiteral("やり直し(&R)"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
            m_entry.redo();
            updateStatus();
        });
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    add(edit, QStringLiteral("素点読み直し(&U)"), none, &ScoreEntryWindow::reloadScores);
    // The clipboard, delete and select-all actions are kept so the grid's pop-up menu can fire the
    // same actions.
    QAction *copy = add(edit, QStringLiteral("複写(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C),
                        [this] { m_entry.copy(); });
    QAction *cut = add(edit, QStringLiteral("切り取り(&X)"), QKeySequence(Qt::CTRL | Qt::Key_X),
                       [this] { m_entry.cut(); });
    QAction *paste = add(edit, QStringLiteral("貼り付け(&P)"), QKeySequence(Qt::CTRL | Qt::Key_V),
                         [this] { m_entry.paste(); });
    QAction *erase = add(edit, QStringLiteral("削除"), QKeySequence(Qt::Key_Delete),
                         [this] { m_entry.deleteSelection(); });
    QAction *all = add(edit, QStringLiteral("全選択(&A)"), QKeySequence(Qt::CTRL | Qt::Key_A),
                       [this] { m_entry.selectAll(); });
    add(edit, QStringLiteral("検索(&F)..."), QKeySequence(Qt::CTRL | Qt::Key_F),
        &ScoreEntryWindow::findStudent);

    QMenu *print = bar->addMenu(QStringLiteral("印刷(&P)"));
    add(print, QStringLiteral("テスト結果印刷(&T)"), none, &ScoreEntryWindow::printReports);
    add(print, QStringLiteral("個表印刷(&K)"), none, &ScoreEntryWindow::printRawScores);
    // The progress window opens at the grid's current row, after the typing has been stored and
    // written.
    add(print, QStringLiteral("成績推移(&G)"), QKeySequence(Qt::Key_F6), [this] {
        m_entry.storeAndWrite();
        ShowProgressWindow(this, m_session, m_prompter, m_entry.grid().currentRow());
    });
    QMenu *help = bar->addMenu(QStringLiteral("ヘルプ(&H)"));
    add(help, QStringLiteral("目次(&C)"), none, &ScoreEntryWindow::showHelp);

    // The pop-up shows the edit items under their short names.
    for (auto [action, text] :
         {std::pair{copy, u"複写"}, {cut, u"切り取り"}, {paste, u"貼り付け"}}) {
        // Each pop-up item only triggers the menu action, so the pop-up and the shortcut run one
        // handler. The separator below sets the clipboard items apart from delete and select all.
        QAction *item = popup->addAction(QString::fromUtf16(text));
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
    popup->addSeparator();
    for (auto [action, text] : {std::pair{erase, u"削除"}, {all, u"全選択"}}) {
        QAction *item = popup->addAction(QString::fromUtf16(text));
        connect(item, &QAction::triggered, action, &QAction::trigger);
    }
}

QToolBar *ScoreEntryWindow::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // Puts the button on the toolbar and wires its click to the handler. It returns the button so
    // the direction buttons can be kept as members.
    auto place = [this](QToolButton *b, auto handler) {
        m_toolBar->addWidget(b);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    place(button(u"closeButton"_qs, u"終了"_qs, u"終了"_qs, this), &QDialog::close);
    m_toolBar->addSeparator();
    m_vertical = place(button(u"bySubjectButton"_qs, u"縦"_qs, u"教科ごと入力"_qs, this),
                       &ScoreEntryWindow::enterBySubject);
    m_horizontal = place(button(u"byStudentButton"_qs, u"横"_qs, u"生徒ごと入力"_qs, this),
                         &ScoreEntryWindow::enterByStudent);
    // A QButtonGroup is exclusive by default, so checking one direction unchecks the other.
    // enterBySubject, enterByStudent and the constructor's reading of EntryDirection set the
    // check.
    auto *direction = new QButtonGroup(this);
    for (QToolButton *b : {m_vertical, m_horizontal}) {
        b->setCheckable(true);
        direction->addButton(b);
    }
    m_toolBar->addSeparator();
    place(button(u"untestedButton"_qs, u"未試験"_qs, u"未試験教科指定"_qs, this),
          &ScoreEntryWindow::chooseUntestedSubjects);
    place(button(u"confirmationButton"_qs, u"確認"_qs, u"確認用　素点印刷"_qs, this),
          &ScoreEntryWindow::printConfirmation);
    place(button(u"attributesButton"_qs, u"属性"_qs, u"シート属性"_qs, this),
          &ScoreEntryWindow::editSheetAttributes);
    m_toolBar->addSeparator();
    place(button(u"reportsButton"_qs, u"集計表"_qs, u"集計表印刷"_qs, this),
          &ScoreEntryWindow::printReports);
    place(button(u"studentSheetsButton"_qs, u"個表"_qs, u"個表印刷"_qs, this),
          &ScoreEntryWindow::printRawScores);
    return m_toolBar;
}

QWidget *ScoreEntryWindow::buildGradeBar()
{
    auto *bar = new QWidget(this);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    // Button ids are the grade numbers 1 to 3. idClicked hands the grade straight to gradeClick,
    // and showGrade finds the button to check by m_session.EditGrade.
    m_grades = new QButtonGroup(this);
    QFont gradeFont = font();
    gradeFont.setPixelSize(16);
    gradeFont.setBold(true);
    // Indexed by g - 1, so grade 1 takes the first label.
    static const char16_t *const grades[] = {u"１年", u"２年", u"３年"};
    for (int g = 1; g <= 3; ++g) {
        auto *b = button(QStringLiteral("grade_%1").arg(g), QString::fromUtf16(grades[g - 1]),
                         QString(), bar);
        b->setCheckable(true);
        b->setAutoRaise(false);
        b->setFont(gradeFont);
        m_grades->addButton(b, g);
        row->addWidget(b);
    }
    connect(m_grades, &QButtonGroup::idClicked, this, &ScoreEntryWindow::gradeClick);
    row->addStretch();
    // The three fill buttons each apply one ScoreEntry::FillKind to the grid's selection: blank,
    // absent or hundred.
    const struct
    {
        const char16_t *name, *text, *hint;
        ScoreEntry::FillKind kind;
    } fills[] = {{u"clearButton", u"削除", u"点数消去[Del]", ScoreEntry::FillKind::Blank},
                 {u"absentButton", u"欠席", u"未受験[-]", ScoreEntry::FillKind::Absent},
                 {u"hundredButton", u"100", u"未受験[.]", ScoreEntry::FillKind::Hundred}};
    for (const auto &fill : fills) {
        auto *b = button(QString::fromUtf16(fill.name), QString::fromUtf16(fill.text),
                         QString::fromUtf16(fill.hint), bar);
        b->setAutoRaise(false);
        // With no focus taken, clicking the button leaves keyboard focus and the current cell in
        // the grid, so typing goes on where it was.
        b->setFocusPolicy(Qt::NoFocus);
        const ScoreEntry::FillKind kind = fill.kind;
        // The kind is copied into the lambda, because the fills table goes out of scope when this
        // function returns.
        connect(b, &QToolButton::clicked, this, [this, kind] { m_entry.fillSelection(kind); });
        row->addWidget(b);
    }
    return bar;
}
