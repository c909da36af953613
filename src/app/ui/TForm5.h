// The school-year dialog shown before the roster when the year's data is missing.
#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;
struct Session;
class Prompter;

class TForm5 : public QDialog
{
    Q_OBJECT
public:
    TForm5(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QSpinBox *SpinEdit1; // 処理年度
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;

private:
    void BitBtn1Click();

    Session &m_session;
    Prompter &m_prompter;
};
