// Changing the login password (for a guest: for this run only).
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class TfPassChange : public QDialog
{
    Q_OBJECT
public:
    TfPassChange(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *Edit1; // current password
    QLineEdit *Edit2; // new password
    QLineEdit *Edit3; // the same again
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void BitBtn1Click();

    Session &m_session;
    Prompter &m_prompter;
};
