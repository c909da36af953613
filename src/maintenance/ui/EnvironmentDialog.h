// The environment dialog: data and backup folders, the school year, restore and
// passwords. In start-up mode it can be left only by a successful OK.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
struct Session;
class Prompter;

class EnvironmentDialog : public QDialog
{
    Q_OBJECT
public:
    EnvironmentDialog(Session &session, Prompter &prompter, bool startupMode,
                      QWidget *parent = nullptr);

    void done(int result) override;

    QLineEdit *dataFolderEdit;   // data folder
    QLineEdit *backupFolderEdit; // backup folder
    QToolButton *dataFolderButton;
    QToolButton *backupFolderButton;
    QSpinBox *yearBox;                 // 処理年度
    QPushButton *restoreButton;        // restore
    QPushButton *changePasswordButton; // change password
    QPushButton *addPasswordButton;    // add password
    QPushButton *deleteAllPasswordsButton;
    QPushButton *okButton;     // OK
    QPushButton *cancelButton; // Cancel

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *folderGroup();
    QWidget *yearAndRestoreRow();
    QWidget *passwordGroup();

    void applySettings();
    void chooseFolder(int tag);
    void restoreBackup();
    void changePassword();
    void addPassword();
    void deleteAllPasswords();

    Session &m_session;
    Prompter &m_prompter;
    bool m_startupMode;
    bool m_foldersEdited = false;
};
