// "担任名　入力": the homeroom teacher of every class of the three grades, one tab per
// grade; the names go to the year's class.dat when the dialog closes.
#pragma once

#include <QDialog>

struct Session;
class Prompter;
class QPushButton;
class QTabBar;
class QTableWidget;

class TeacherNamesDialog : public QDialog
{
    Q_OBJECT
public:
    TeacherNamesDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);

    QTabBar *gradeTabs;
    QTableWidget *teacherGrid;
    QPushButton *closeButton;

    void done(int result) override;

private:
    void showGrade(int grade);
    void storeGrade();

    Session &m_session;
    Prompter &m_prompter;
    int m_shownGrade = 1;
    bool m_closed = false;
};
