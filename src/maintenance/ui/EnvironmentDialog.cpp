/*
 * Builds the environment dialog from three groups (folders, year and restore, passwords) above an
 * OK/Cancel pair, and routes each button to the shared session and prompter. The folder boxes
 * start from the settings file's relative form, and a flag records whether the teacher changed
 * either folder by typing or by choosing one. OK packs the edit texts, the year, that flag and the
 * start-up mode into a request for AcceptEnvironment, whose outcome decides whether the dialog
 * closes or which box gets focus again. Restore, password change, add and delete-all run as soon
 * as their buttons are pressed, not when OK is pressed.
 */
#include "maintenance/ui/EnvironmentDialog.h"

#include "data/Passwords.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "maintenance/Backup.h"
#include "maintenance/Environment.h"
#include "maintenance/ui/ClassSettingDialog.h"
#include "maintenance/ui/FolderChooser.h"
#include "maintenance/ui/PasswordAddDialog.h"
#include "maintenance/ui/PasswordChangeDialog.h"
#include "maintenance/ui/RestoreDialog.h"
#include "maintenance/ui/SchoolYearBox.h"
#include "platform/ui/FormStyle.h"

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

EnvironmentDialog::EnvironmentDialog(Session &session, Prompter &prompter, bool startupMode,
                                     QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_startupMode(startupMode)
{
    setObjectName(QStringLiteral("EnvironmentDialog"));
    setWindowTitle(QStringLiteral("環境設定"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(folderGroup());
    layout->addWidget(yearAndRestoreRow());
    layout->addWidget(passwordGroup());

    // Made after the groups so that the keyboard starts in the data folder box and Tab
    // reaches OK and Cancel last.
    auto *buttons =
        formstyle::okCancelPair(this, QStringLiteral("キャンセル"), okButton, cancelButton);
    layout->addWidget(buttons);
    setMinimumWidth(460);

    // OK goes to applySettings instead of accept, so the dialog closes only when AcceptEnvironment
    // allows it.
    connect(okButton, &QPushButton::clicked, this, &EnvironmentDialog::applySettings);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *EnvironmentDialog::folderGroup()
{
    auto *group = new QGroupBox(QStringLiteral("フォルダー"), this);
    auto *grid = new QGridLayout(group);
    // The folders as the settings file keeps them: relative to the program folder, and
    // empty for the program folder itself, on the first start as on every other.
    dataFolderEdit = new QLineEdit(StoredFolder(m_session, m_session.DataDir), group);
    dataFolderEdit->setObjectName(QStringLiteral("dataFolderEdit"));
    backupFolderEdit = new QLineEdit(StoredFolder(m_session, m_session.BackDir), group);
    backupFolderEdit->setObjectName(QStringLiteral("backupFolderEdit"));
    dataFolderButton = new QToolButton(group);
    dataFolderButton->setObjectName(QStringLiteral("dataFolderButton"));
    backupFolderButton = new QToolButton(group);
    backupFolderButton->setObjectName(QStringLiteral("backupFolderButton"));
    // Each label spans both columns, above its edit box and its choose button.
    grid->addWidget(new QLabel(QStringLiteral("データ保存フォルダー(相対パス)"), group), 0, 0, 1,
                    2);
    grid->addWidget(dataFolderEdit, 1, 0);
    grid->addWidget(dataFolderButton, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("バックアップ　フォルダー(相対パス)"), group), 2, 0,
                    1, 2);
    grid->addWidget(backupFolderEdit, 3, 0);
    grid->addWidget(backupFolderButton, 3, 1);
    for (QToolButton *button : {dataFolderButton, backupFolderButton}) {
        button->setText(QStringLiteral("…"));
        button->setToolTip(QStringLiteral("フォルダー選択"));
    }
    for (QLineEdit *edit : {dataFolderEdit, backupFolderEdit}) {
        edit->setPlaceholderText(QStringLiteral("（プログラムのフォルダー）"));
        // eventFilter watches both boxes so that giving either one focus selects its whole text.
        edit->installEventFilter(this);
        // textEdited fires only for typing and not for setText, which is why chooseFolder sets the
        // flag itself.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_foldersEdited = true; });
    }
    connect(dataFolderButton, &QToolButton::clicked, this, [this] { chooseFolder(1); });
    connect(backupFolderButton, &QToolButton::clicked, this, [this] { chooseFolder(2); });
    return group;
}

QWidget *EnvironmentDialog::yearAndRestoreRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *yearGroup = new QGroupBox(QStringLiteral("処理年度"), row);
    // An EditYear of -1 makes the box show the school year running today.
    yearBox = NewSchoolYearBox(m_session.EditYear, yearGroup);
    auto *yearLayout = new QHBoxLayout(yearGroup);
    yearLayout->addWidget(yearBox);
    yearLayout->addWidget(new QLabel(QStringLiteral("年度"), yearGroup));
    auto *restoreGroup = new QGroupBox(QStringLiteral("データ修復"), row);
    restoreButton =
        new QPushButton(QStringLiteral("バックアップ　データを リストア する。"), restoreGroup);
    restoreButton->setObjectName(QStringLiteral("restoreButton"));
    auto *restoreLayout = new QHBoxLayout(restoreGroup);
    restoreLayout->addWidget(restoreButton);
    layout->addWidget(yearGroup);
    // Stretch factor 1 gives the restore group all spare width, while the year group keeps its
    // natural size.
    layout->addWidget(restoreGroup, 1);
    connect(restoreButton, &QPushButton::clicked, this, &EnvironmentDialog::restoreBackup);
    return row;
}

QWidget *EnvironmentDialog::passwordGroup()
{
    auto *group = new QGroupBox(QStringLiteral("PassWord"), this);
    changePasswordButton = new QPushButton(QStringLiteral("変   更"), group);
    changePasswordButton->setObjectName(QStringLiteral("changePasswordButton"));
    addPasswordButton = new QPushButton(QStringLiteral("追   加"), group);
    addPasswordButton->setObjectName(QStringLiteral("addPasswordButton"));
    deleteAllPasswordsButton = new QPushButton(QStringLiteral("全　削　除"), group);
    deleteAllPasswordsButton->setObjectName(QStringLiteral("deleteAllPasswordsButton"));
    auto *layout = new QHBoxLayout(group);
    for (QPushButton *button : {changePasswordButton, addPasswordButton, deleteAllPasswordsButton})
        layout->addWidget(button);

    // Decided once when the dialog opens, as teachers know it.
    const auto &codes = m_session.PassWordCode;
    // Index 0 is skipped, and -1 marks a free slot: with every slot after the first at -1 only 追加
    // is enabled, and with none at -1 only 変更 is; 全削除 stays enabled either way.
    const bool anyUsed =
        std::any_of(codes.begin() + 1, codes.end(), [](auto c) { return c != -1; });
    const bool anyFree =
        std::any_of(codes.begin() + 1, codes.end(), [](auto c) { return c == -1; });
    changePasswordButton->setEnabled(anyUsed);
    addPasswordButton->setEnabled(anyFree);

    connect(changePasswordButton, &QPushButton::clicked, this, &EnvironmentDialog::changePassword);
    connect(addPasswordButton, &QPushButton::clicked, this, &EnvironmentDialog::addPassword);
    connect(deleteAllPasswordsButton, &QPushButton::clicked, this,
            &EnvironmentDialog::deleteAllPasswords);
    return group;
}

void EnvironmentDialog::done(int result)
{
    // In start-up mode there is no data to go back to: only a successful OK leaves.
    if (m_startupMode && result != QDialog::Accepted)
        return;
    QDialog::done(result);
}

bool EnvironmentDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, edit, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(watched, event);
}

void EnvironmentDialog::applySettings()
{
    const EnvironmentRequest request{dataFolderEdit->text(), backupFolderEdit->text(),
                                     yearBox->value(), m_foldersEdited, m_startupMode};
    // The chooser is built per call with this dialog as its parent, so a class setting dialog
    // opened by AcceptEnvironment sits over this one.
    const EnvironmentOutcome outcome =
        AcceptEnvironment(m_session, m_prompter, request, ClassSettingDialogChooser(this));
    if (!outcome.stayOpen) {
        accept();
        return;
    }
    // With None the dialog stays open and focus is left where it was.
    QLineEdit *edit = outcome.select == EnvironmentField::DataFolder   ? dataFolderEdit
                      : outcome.select == EnvironmentField::BackFolder ? backupFolderEdit
                                                                       : nullptr;
    if (edit) {
        edit->setFocus();
        edit->selectAll();
    }
}

void EnvironmentDialog::chooseFolder(int tag)
{
    // Tag 1 is the data folder; any other tag is the backup folder.
    QLineEdit *edit = tag == 1 ? dataFolderEdit : backupFolderEdit;
    FolderChooser chooser(this);
    // The chooser opens 80 pixels below this dialog's top-left corner.
    chooser.move(frameGeometry().left(), frameGeometry().top() + 80);
    // The edit text is made absolute first; if the tree has no such folder, setFolder leaves the
    // chooser on the home folder it opened with.
    chooser.setFolder(FolderOfEditText(m_session, edit->text()));
    // Cancel or an empty choice leaves the edit box and the flag untouched, and a name the
    // settings file cannot hold reopens the same chooser, still on that folder, after the refusal
    // message.
    do {
        if (chooser.exec() != QDialog::Accepted || chooser.folder().isEmpty())
            return;
    } while (!FolderNameStorable(m_session, m_prompter, chooser.folder()));
    m_foldersEdited = true;
    // The folder is written back in relative form, empty for the program folder itself.
    edit->setText(EditTextOfFolder(m_session, chooser.folder()));
    edit->setFocus();
}

void EnvironmentDialog::restoreBackup()
{
    RestoreDialog list(m_session, m_prompter, this);
    if (list.exec() != QDialog::Accepted)
        return;
    // 0 means no row was selected; any other number goes to RestoreGeneration.
    if (const int generation = list.selectedGeneration())
        RestoreGeneration(m_session, m_prompter, generation);
}

void EnvironmentDialog::changePassword()
{
    PasswordChangeDialog dialog(m_session, m_prompter, this);
    formstyle::placeBelow(&dialog, changePasswordButton);
    dialog.exec();
}

void EnvironmentDialog::addPassword()
{
    PasswordAddDialog dialog(m_session, m_prompter, this);
    formstyle::placeBelow(&dialog, changePasswordButton);
    dialog.exec();
}

void EnvironmentDialog::deleteAllPasswords()
{
    // This goes straight to the core with no dialog of its own, and the change and add buttons
    // keep the enabled state they got when the dialog opened.
    DeleteAllPasswords(m_session, m_prompter);
}
