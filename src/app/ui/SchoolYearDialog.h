// The school-year dialog shown before the roster when the year's data is missing.
#pragma once

#include <QDialog>

class QSpinBox;
class QPushButton;
struct Session;
class Prompter;

class SchoolYearDialog : public QDialog
{
    Q_OBJECT
public:
    SchoolYearDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QSpinBox *yearBox; // 処理年度
    QPushButton *okButton;
    QPushButton *cancelButton;

private:
    void acceptYear();

    Session &m_session;
    Prompter &m_prompter;
};
