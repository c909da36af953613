// Registering one more password (at most five).
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class TfPassAdd : public QDialog
{
    Q_OBJECT
public:
    TfPassAdd(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *Edit2; // new password
    QLineEdit *Edit3; // the same again
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void BitBtn1Click();

    Session &m_session;
    Prompter &m_prompter;
};
