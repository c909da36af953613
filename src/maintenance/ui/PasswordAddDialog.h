// Registering one more password (at most five).
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class PasswordAddDialog : public QDialog
{
    Q_OBJECT
public:
    PasswordAddDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *newPasswordEdit;    // new password
    QLineEdit *repeatPasswordEdit; // the same again
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void addPassword();

    Session &m_session;
    Prompter &m_prompter;
};
