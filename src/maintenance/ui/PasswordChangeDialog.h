// Changing the login password (for a guest: for this run only).
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class PasswordChangeDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordChangeDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *currentPasswordEdit; // current password
    QLineEdit *newPasswordEdit;     // new password
    QLineEdit *repeatPasswordEdit;  // the same again
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void changePassword();

    Session &m_session;
    Prompter &m_prompter;
};
