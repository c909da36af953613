// "クラス分け　番号付け": one tab per new class with its numbering plan (two ranges by
// sex, or one continuous range with an optional sex order). OK checks the typed new
// classes against the plans, lists what is wrong, or writes next year's roster.
// While it is open the session stands in next year's grade.
#pragma once

#include "roster/ClassAssignment.h"
#include "roster/ClassChange.h"

#include <QDialog>
#include <optional>

struct Session;
class Prompter;
class GridModel;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabBar;

class ClassAssignmentDialog : public QDialog
{
    Q_OBJECT
public:
    ClassAssignmentDialog(Session &session, Prompter &prompter, roster::ClassChange &change,
                          const GridModel &table, QWidget *parent = nullptr);
    ~ClassAssignmentDialog() override;

    // False when next year's class setting could not be read (the message was shown).
    bool ready() const { return m_scope && m_scope->ok(); }
    const roster::ClassPlans &plans() const { return m_plans; }
    void done(int result) override;

    QTabBar *classTabs;
    QRadioButton *separateButton;   // 不連続(男女別)
    QRadioButton *continuousButton; // 連続
    QSpinBox *start1Box;            // first range: first number
    QSpinBox *end1Box;              // first range: last number
    QSpinBox *start2Box;            // second range: first number
    QSpinBox *end2Box;              // second range: last number, read-only
    QRadioButton *range1Boy, *range1Girl, *range1None;
    QRadioButton *range2Boy, *range2Girl;
    QPushButton *sameForAllButton; // 全クラス　同設定
    QPushButton *okButton;         // クラス分け　実行
    QPushButton *cancelButton;

private:
    void buildControls();
    void connectRules();
    void storeTab();
    void showTab();
    void switchTab(int index);
    void run();
    roster::ClassPlan &current() { return m_plans[static_cast<size_t>(m_tab + 1)]; }

    Session &m_session;
    Prompter &m_prompter;
    roster::ClassChange &m_change;
    const GridModel &m_table;
    std::optional<roster::NextYearScope> m_scope;
    roster::ClassPlans m_plans;
    int m_classMax = 1;
    int m_tab = 0;
    bool m_showing = false;
    QLabel *m_secondTilde = nullptr;
};
