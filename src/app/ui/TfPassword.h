// The login dialog shown before the main menu: three failed tries end the program.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
struct Session;
class Prompter;

class TfPassword : public QDialog
{
    Q_OBJECT
public:
    TfPassword(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QLineEdit *Edit;
    QPushButton *BitBtn1; // 認証
    QPushButton *BitBtn2; // 中止

protected:
    void showEvent(QShowEvent *event) override;

private:
    void BitBtn1Click();

    Session &m_session;
    Prompter &m_prompter;
    bool m_settingsRead = false;
};
