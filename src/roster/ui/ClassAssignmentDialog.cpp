/*
 * Builds the class-assignment dialog and keeps one ClassPlan per tab in m_plans, where tab index i
 * uses slot i + 1. The controls only ever show the current tab's plan: storeTab copies the widgets
 * into it, a rule function such as changePlanStart1 adjusts it, and showTab writes it back with
 * m_showing set so that those writes do not run the rules again. OK stores the tab once more and
 * hands every plan to the change's assign. The next-year scope is opened in the constructor and
 * reset in done, so it is closed however the dialog ends.
 */
#include "roster/ui/ClassAssignmentDialog.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "roster/NumberFill.h"
#include "roster/ui/ErrorListDialog.h"
#include "roster/ui/NumberRangeControls.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>

using namespace roster;

namespace {

// Codes kept in ClassPlan::sex1 and sex2. storeTab and showTab translate between these codes and
// the radio buttons.
constexpr int SexNone = 0;
constexpr int SexBoy = 1;
constexpr int SexGirl = 2;

} // namespace

ClassAssignmentDialog::ClassAssignmentDialog(Session &session, Prompter &prompter,
                                             ClassChange &change, const GridModel &table,
                                             QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter), m_change(change), m_table(table)
{
    setObjectName(QStringLiteral("ClassAssignmentDialog"));
    setWindowTitle(QStringLiteral("クラス分け　番号付け"));
    // Next year's class count and ClassMax are the ones the plans are made for.
    m_scope.emplace(session, prompter);
    // At least 1, so the plan rules and proposedClassPlans never receive a class size of zero.
    m_classMax = std::max(session.ClassMax, 1);
    // This is read after the scope is opened, so it is the count of the grade the plans are for.
    // It is clamped to 1..PlanClasses so that every tab's slot (index + 1) lies inside the slots
    // that sameForAllButton overwrites. A count of 0 still gives one tab.
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 1, PlanClasses);
    // The starting plans are proposed from the table rows that changeRows picks for the change's
    // saved codes, sized for that class count and ClassMax.
    m_plans = proposedClassPlans(changeRows(table, change.savedCodes()), classes, m_classMax);
    buildControls();
    // The tabs are added before connectRules, so no currentChanged signal raised while adding them
    // reaches switchTab. The showTab call below fills the controls with the first plan instead.
    for (int c = 1; c <= classes; ++c)
        classTabs->addTab(FullWidthDigits(c) + QStringLiteral(" 組"));
    connectRules();
    showTab();
}

ClassAssignmentDialog::~ClassAssignmentDialog() = default;

void ClassAssignmentDialog::buildControls()
{
    classTabs = new QTabBar(this);
    classTabs->setObjectName(QStringLiteral("classTabs"));
    classTabs->setExpanding(false);
    auto *modes = new QButtonGroup(this);
    separateButton =
        formstyle::groupedRadio(u"separateButton"_qs, u"不連続(男女別)"_qs, modes, this);
    continuousButton = formstyle::groupedRadio(u"continuousButton"_qs, u"連続"_qs, modes, this);
    // The second range is given no 無し choice here, so range2None stays null and is not copied. A
    // computed second-range end can show up to 999.
    const NumberRangeControls ranges = BuildNumberRangeControls(this, MaxNumber, 999, false);
    start1Box = ranges.start1Box;
    end1Box = ranges.end1Box;
    start2Box = ranges.start2Box;
    end2Box = ranges.end2Box;
    range1Boy = ranges.range1Boy;
    range1Girl = ranges.range1Girl;
    range1None = ranges.range1None;
    range2Boy = ranges.range2Boy;
    range2Girl = ranges.range2Girl;
    m_secondTilde = ranges.secondTilde;
    sameForAllButton = new QPushButton(QStringLiteral("全クラス　同設定"), this);
    sameForAllButton->setObjectName(QStringLiteral("sameForAllButton"));

    auto *modeBox = new QGroupBox(this);
    auto *modeRow = new QHBoxLayout(modeBox);
    modeRow->addWidget(separateButton);
    modeRow->addWidget(continuousButton);
    auto *sameRow = new QHBoxLayout;
    sameRow->addStretch();
    sameRow->addWidget(sameForAllButton);
    auto *column = new QVBoxLayout(this);
    column->addWidget(classTabs);
    column->addWidget(modeBox);
    column->addLayout(ranges.rows);
    column->addLayout(sameRow);
    column->addWidget(formstyle::okCancelPair(this, u"キャンセル"_qs, okButton, cancelButton));
    okButton->setText(QStringLiteral("クラス分け　実行"));
    setMinimumWidth(340);
}

void ClassAssignmentDialog::connectRules()
{
    // Each committed spin-box value first stores the whole tab, so the rule sees the current mode
    // and sexes. The rule is then applied with the new value and m_classMax, and showTab shows
    // whatever the rule left in the plan.
    const auto onChange = [this](QSpinBox *box, auto rule) {
        connect(box, &QSpinBox::valueChanged, this, [this, rule](int value) {
            // showTab's own setValue calls emit valueChanged. Without this guard they would rerun
            // the rules in the middle of a redisplay.
            if (m_showing)
                return;
            storeTab();
            rule(current(), value, m_classMax);
            showTab();
        });
    };
    // end2Box gets no rule because it is read-only.
    onChange(start1Box, changePlanStart1);
    onChange(end1Box, changePlanEnd1);
    onChange(start2Box, changePlanStart2);
    // Only continuousButton is connected. In the exclusive mode group its toggled signal fires for
    // either choice: on means Continuous, off means BySex.
    connect(continuousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        setPlanMode(current(), on ? ClassPlan::Continuous : ClassPlan::BySex, m_classMax);
        showTab();
    });
    const auto onSex = [this](QRadioButton *button, auto rule, int sex) {
        connect(button, &QRadioButton::toggled, this, [this, rule, sex](bool on) {
            // Ignoring the unchecking half of each switch means a sex change runs its rule once,
            // for the button that became checked.
            if (m_showing || !on)
                return;
            storeTab();
            rule(current(), sex);
            showTab();
        });
    };
    onSex(range1Boy, setPlanSex1, SexBoy);
    onSex(range1Girl, setPlanSex1, SexGirl);
    onSex(range1None, setPlanSex1, SexNone);
    onSex(range2Boy, setPlanSex2, SexBoy);
    onSex(range2Girl, setPlanSex2, SexGirl);
    connect(classTabs, &QTabBar::currentChanged, this, &ClassAssignmentDialog::switchTab);
    connect(sameForAllButton, &QPushButton::clicked, this, [this] {
        storeTab();
        // Plan 1 is copied into every slot up to PlanClasses, including slots with no tab. The
        // button is visible only on the first tab, so plan 1 is the plan just stored.
        for (int c = 2; c <= PlanClasses; ++c)
            m_plans[static_cast<size_t>(c)] = m_plans[1];
    });
    connect(okButton, &QPushButton::clicked, this, &ClassAssignmentDialog::run);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ClassAssignmentDialog::storeTab()
{
    ClassPlan &p = current();
    p.mode = continuousButton->isChecked() ? ClassPlan::Continuous : ClassPlan::BySex;
    p.start1 = start1Box->value();
    p.end1 = end1Box->value();
    p.sex1 = range1Boy->isChecked() ? SexBoy : range1Girl->isChecked() ? SexGirl : SexNone;
    // In continuous mode the second range's fields are left untouched, so a plan switched back to
    // BySex still has its earlier second range.
    if (p.mode == ClassPlan::BySex) {
        p.start2 = start2Box->value();
        p.end2 = end2Box->value();
        // The second range has no 無し button here, so anything other than boy is stored as girl.
        p.sex2 = range2Boy->isChecked() ? SexBoy : SexGirl;
    }
}

void ClassAssignmentDialog::showTab()
{
    // Every setValue and setChecked below emits a signal. m_showing makes the handlers ignore
    // those echoes until the end of this method.
    m_showing = true;
    const ClassPlan &p = current();
    const bool bySex = p.mode == ClassPlan::BySex;
    (bySex ? separateButton : continuousButton)->setChecked(true);
    start1Box->setValue(p.start1);
    end1Box->setValue(p.end1);
    start2Box->setValue(p.start2);
    end2Box->setValue(p.end2);
    for (QWidget *w :
         std::initializer_list<QWidget *>{start2Box, end2Box, m_secondTilde, range2Boy, range2Girl})
        w->setEnabled(bySex);
    // 無し for the first range is offered only in continuous mode.
    range1None->setEnabled(!bySex);
    (p.sex1 == SexBoy ? range1Boy : p.sex1 == SexGirl ? range1Girl : range1None)->setChecked(true);
    (p.sex2 == SexBoy ? range2Boy : range2Girl)->setChecked(true);
    // Shown only on the first tab, because it spreads plan 1 to all the others.
    sameForAllButton->setVisible(m_tab == 0);
    m_showing = false;
}

void ClassAssignmentDialog::switchTab(int index)
{
    // QTabBar reports -1 when it has no tabs, and there is no plan for that.
    if (index < 0)
        return;
    // The plan is stored before m_tab changes, because current() follows m_tab.
    storeTab();
    m_tab = index;
    showTab();
}

void ClassAssignmentDialog::run()
{
    storeTab();
    // The outcome is checked in order. A plan problem is shown as a message. Otherwise the errors
    // are listed in a modal dialog. In both cases this dialog stays open for corrections. It
    // closes only when the outcome reports a write.
    const ClassChange::Outcome outcome = m_change.assign(m_table, m_plans);
    if (!outcome.planProblem.isEmpty()) {
        m_prompter.message(outcome.planProblem);
        return;
    }
    if (!outcome.errors.isEmpty()) {
        ErrorListDialog errors(outcome.errors, this);
        errors.exec();
        return;
    }
    if (outcome.written)
        accept();
}

void ClassAssignmentDialog::done(int result)
{
    // Back to the current year before the editor sees the session again.
    m_scope.reset();
    // accept, reject and a closed window all end here, so the scope is released on every exit.
    QDialog::done(result);
}
