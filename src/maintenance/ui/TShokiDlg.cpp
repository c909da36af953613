/*
 * Builds the environment dialog over a shared Session: edits for the data and backup folders, a
 * school-year box, a restore button and the password buttons. The constructor stacks three
 * helper-built groups and then the OK/Cancel pair. OK hands the field values to AcceptEnvironment,
 * whose outcome either closes the dialog or names a folder field to refocus. Folder buttons go
 * through TChoiceDlg, converting between edit text and a folder with FolderOfEditText and
 * EditTextOfFolder. m_foldersEdited records any typed or chosen folder change and is passed on at
 * OK.
 */
#include "maintenance/ui/TShokiDlg.h"

#include "app/Passwords.h"
#include "app/Session.h"
#include "app/ui/FormStyle.h"
#include "app/ui/SchoolYearBox.h"
#include "app/ui/TfPassAdd.h"
#include "app/ui/TfPassChange.h"
#include "maintenance/Backup.h"
#include "maintenance/Environment.h"
#include "maintenance/ui/TChoiceDlg.h"
#include "maintenance/ui/TForm6.h"
#include "maintenance/ui/TfBackListUp.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TShokiDlg::TShokiDlg(Session &session, Prompter &prompter, bool startupMode, QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_startupMode(startupMode)
{
    setObjectName(QStringLiteral("ShokiDlg"));
    setWindowTitle(QStringLiteral("環境設定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderGroup());
    layout->addWidget(yearAndRestoreRow());
    layout->addWidget(passwordGroup());

    // Made after the groups so that the keyboard starts in the data folder box and Tab
    // reaches OK and Cancel last.
    auto *buttons = formstyle::bitBtnPair(this, QStringLiteral("キャンセル"), BitBtn1, BitBtn2);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    connect(BitBtn1, &QPushButton::clicked, this, &TShokiDlg::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TShokiDlg::folderGroup()
{
    auto *group = new QGroupBox(QStringLiteral("フォルダー"), this);
    auto *grid = new QGridLayout(group);
    // The edits start with the session's DataDir and BackDir text as stored, not as full paths.
    Edit1 = new QLineEdit(m_session.DataDir, group);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(m_session.BackDir, group);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    SpeedButton1 = new QToolButton(group);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton2 = new QToolButton(group);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    grid->addWidget(new QLabel(QStringLiteral("データ保存フォルダー(相対パス)"), group), 0, 0, 1,
                    2);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(SpeedButton1, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("バックアップ　フォルダー(相対パス)"), group), 2, 0,
                    1, 2);
    grid->addWidget(Edit2, 3, 0);
    grid->addWidget(SpeedButton2, 3, 1);
    for (QToolButton *button : {SpeedButton1, SpeedButton2}) {
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("フォルダー選択"));
    }
    // The filter makes focus select all the text (see eventFilter). textEdited fires only on
    // typing, not on setText, so a folder filled in by code must set the flag itself.
    for (QLineEdit *edit : {Edit1, Edit2}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, [this] { m_foldersEdited = true; });
    }
    // Both buttons share one handler: tag 1 is the data folder, any other tag the backup folder.
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(1); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton1Click(2); });
    return group;
}

QWidget *TShokiDlg::yearAndRestoreRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *yearGroup = new QGroupBox(QStringLiteral("処理年度"), row);
    SpinEdit1 = NewSchoolYearBox(m_session.EditYear, yearGroup);
    auto *yearLayout = new QHBoxLayout(yearGroup);
    yearLayout->addWidget(SpinEdit1);
    yearLayout->addWidget(new QLabel(QStringLiteral("年度"), yearGroup));
    auto *restoreGroup = new QGroupBox(QStringLiteral("データ修復"), row);
    BitBtn3 =
        new QPushButton(QStringLiteral("バックアップ　データを リストア する。"), restoreGroup);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    auto *restoreLayout = new QHBoxLayout(restoreGroup);
    restoreLayout->addWidget(BitBtn3);
    layout->addWidget(yearGroup);
    // Stretch 1 gives all extra width to the restore group; the year group keeps its natural size.
    layout->addWidget(restoreGroup, 1);
    connect(BitBtn3, &QPushButton::clicked, this, &TShokiDlg::BitBtn3Click);
    return row;
}

QWidget *TShokiDlg::passwordGroup()
{
    auto *group = new QGroupBox(QStringLiteral("PassWord"), this);
    BitBtn4 = new QPushButton(QStringLiteral("変   更"), group);
    BitBtn4->setObjectName(QStringLiteral("BitBtn4"));
    BitBtn5 = new QPushButton(QStringLiteral("追   加"), group);
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    Btn_AllDelet1 = new QPushButton(QStringLiteral("全　削　除"), group);
    Btn_AllDelet1->setObjectName(QStringLiteral("Btn_AllDelet1"));
    auto *layout = new QHBoxLayout(group);
    for (QPushButton *button : {BitBtn4, BitBtn5, Btn_AllDelet1})
        layout->addWidget(button);

    // Decided once when the dialog opens, as teachers know it.
    const auto &codes = m_session.PassWordCode;
    // Slot 0 is skipped and -1 marks a free slot. For example, codes {x, 5, -1, -1} enable Change
    // (slot 1 is used) and Add (slots 2 and 3 are free).
    const bool anyUsed =
        std::any_of(codes.begin() + 1, codes.end(), [](auto c) { return c != -1; });
    const bool anyFree =
        std::any_of(codes.begin() + 1, codes.end(), [](auto c) { return c == -1; });
    BitBtn4->setEnabled(anyUsed);
    BitBtn5->setEnabled(anyFree);

    connect(BitBtn4, &QPushButton::clicked, this, &TShokiDlg::BitBtn4Click);
    connect(BitBtn5, &QPushButton::clicked, this, &TShokiDlg::BitBtn5Click);
    connect(Btn_AllDelet1, &QPushButton::clicked, this, &TShokiDlg::Btn_AllDelet1Click);
    return group;
}

void TShokiDlg::done(int result)
{
    // In start-up mode there is no data to go back to: only a successful OK leaves.
    if (m_startupMode && result != QDialog::Accepted)
        return;
    QDialog::done(result);
}

bool TShokiDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Selecting is deferred with a zero timer so it runs after the focus change has been
        // handled; a mouse press that gave the focus would otherwise reset the selection.
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    // The event is never consumed; it always goes on to the base filter.
    return QDialog::eventFilter(watched, event);
}

void TShokiDlg::BitBtn1Click()
{
    // The texts go as typed, with the year and both flags, so AcceptEnvironment makes all the
    // checks.
    const EnvironmentRequest request{Edit1->text(), Edit2->text(), SpinEdit1->value(),
                                     m_foldersEdited, m_startupMode};
    // The chooser passed in lets AcceptEnvironment show TForm6, parented to this dialog.
    const EnvironmentOutcome outcome =
        AcceptEnvironment(m_session, m_prompter, request, ClassSettingDialog(this));
    // accept() passes through done(Accepted), so this leaves even in start-up mode.
    if (!outcome.stayOpen) {
        accept();
        return;
    }
    // Any other field value leaves the focus where it is.
    QLineEdit *edit = outcome.select == EnvironmentField::DataFolder   ? Edit1
                      : outcome.select == EnvironmentField::BackFolder ? Edit2
                                                                       : nullptr;
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    }
}

void TShokiDlg::SpeedButton1Click(int tag)
{
    QLineEdit *edit = tag == 1 ? Edit1 : Edit2;
    TChoiceDlg chooser(this);
    // The chooser opens 80 pixels below this dialog's top-left corner.
    chooser.move(frameGeometry().left(), frameGeometry().top() + 80);
    // setFolder ignores a path the model cannot index, and the chooser then stays on the home
    // folder it started with.
    chooser.setFolder(FolderOfEditText(m_session, edit->text()));
    // An accepted chooser with no folder is treated like Cancel.
    if (chooser.exec() != QDialog::Accepted || chooser.folder().isEmpty())
        return;
    // Set here because setText does not emit textEdited.
    m_foldersEdited = true;
    edit->setText(EditTextOfFolder(m_session, chooser.folder()));
    edit->setFocus();
}

void TShokiDlg::BitBtn3Click()
{
    TfBackListUp list(m_session, this);
    if (list.exec() != QDialog::Accepted)
        return;
    // selectedGeneration gives 0 when no row is selected, so accepting with no selection restores
    // nothing.
    if (const int generation = list.selectedGeneration())
        RestoreGeneration(m_session, m_prompter, generation);
}

void TShokiDlg::BitBtn4Click()
{
    TfPassChange dialog(m_session, m_prompter, this);
    formstyle::placeBelow(&dialog, BitBtn4);
    dialog.exec();
}

void TShokiDlg::BitBtn5Click()
{
    TfPassAdd dialog(m_session, m_prompter, this);
    formstyle::placeBelow(&dialog, BitBtn4);
    dialog.exec();
}

void TShokiDlg::Btn_AllDelet1Click()
{
    DeleteAllPasswords(m_session, m_prompter);
}
