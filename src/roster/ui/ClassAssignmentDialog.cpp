#include "roster/ui/ClassAssignmentDialog.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "roster/NumberFill.h"
#include "roster/ui/ErrorListDialog.h"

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
    m_classMax = std::max(session.ClassMax, 1);
    m_plans = defaultClassPlans(m_classMax);
    buildControls();
    const int classes = std::clamp(session.ClassCount[session.EditGrade], 1, PlanClasses);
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
    start1Box = formstyle::numberBox(u"start1Box"_qs, 1, MaxNumber, this);
    end1Box = formstyle::numberBox(u"end1Box"_qs, 1, MaxNumber, this);
    start2Box = formstyle::numberBox(u"start2Box"_qs, 1, MaxNumber, this);
    end2Box = formstyle::numberBox(u"end2Box"_qs, -1, 999, this);
    end2Box->setReadOnly(true);
    end2Box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *sexes1 = new QButtonGroup(this);
    range1Boy = formstyle::groupedRadio(u"range1Boy"_qs, u"男"_qs, sexes1, this);
    range1Girl = formstyle::groupedRadio(u"range1Girl"_qs, u"女"_qs, sexes1, this);
    range1None = formstyle::groupedRadio(u"range1None"_qs, u"無し"_qs, sexes1, this);
    auto *sexes2 = new QButtonGroup(this);
    range2Boy = formstyle::groupedRadio(u"range2Boy"_qs, u"男"_qs, sexes2, this);
    range2Girl = formstyle::groupedRadio(u"range2Girl"_qs, u"女"_qs, sexes2, this);
    sameForAllButton = new QPushButton(QStringLiteral("全クラス　同設定"), this);
    sameForAllButton->setObjectName(QStringLiteral("sameForAllButton"));

    auto *modeBox = new QGroupBox(this);
    auto *modeRow = new QHBoxLayout(modeBox);
    modeRow->addWidget(separateButton);
    modeRow->addWidget(continuousButton);
    auto *ranges = new QGridLayout;
    ranges->addWidget(start1Box, 0, 0);
    ranges->addWidget(new QLabel(QStringLiteral("～"), this), 0, 1);
    ranges->addWidget(end1Box, 0, 2);
    ranges->addWidget(range1Boy, 0, 3);
    ranges->addWidget(range1Girl, 0, 4);
    ranges->addWidget(range1None, 0, 5);
    ranges->addWidget(start2Box, 1, 0);
    m_secondTilde = new QLabel(QStringLiteral("～"), this);
    ranges->addWidget(m_secondTilde, 1, 1);
    ranges->addWidget(end2Box, 1, 2);
    ranges->addWidget(range2Boy, 1, 3);
    ranges->addWidget(range2Girl, 1, 4);
    auto *sameRow = new QHBoxLayout;
    sameRow->addStretch();
    sameRow->addWidget(sameForAllButton);
    auto *column = new QVBoxLayout(this);
    column->addWidget(classTabs);
    column->addWidget(modeBox);
    column->addLayout(ranges);
    column->addLayout(sameRow);
    column->addWidget(formstyle::okCancelPair(this, u"キャンセル"_qs, okButton, cancelButton));
    okButton->setText(QStringLiteral("クラス分け　実行"));
    setMinimumWidth(340);
}

void ClassAssignmentDialog::connectRules()
{
    const auto onChange = [this](QSpinBox *box, auto rule) {
        connect(box, &QSpinBox::valueChanged, this, [this, rule](int value) {
            if (m_showing)
                return;
            storeTab();
            rule(current(), value, m_classMax);
            showTab();
        });
    };
    onChange(start1Box, changePlanStart1);
    onChange(end1Box, changePlanEnd1);
    onChange(start2Box, changePlanStart2);
    connect(continuousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        setPlanMode(current(), on ? ClassPlan::Continuous : ClassPlan::BySex, m_classMax);
        showTab();
    });
    const auto onSex = [this](QRadioButton *button, auto rule, int sex) {
        connect(button, &QRadioButton::toggled, this, [this, rule, sex](bool on) {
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
    if (p.mode == ClassPlan::BySex) {
        p.start2 = start2Box->value();
        p.end2 = end2Box->value();
        p.sex2 = range2Boy->isChecked() ? SexBoy : SexGirl;
    }
}

void ClassAssignmentDialog::showTab()
{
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
    range1None->setEnabled(!bySex);
    (p.sex1 == SexBoy ? range1Boy : p.sex1 == SexGirl ? range1Girl : range1None)->setChecked(true);
    (p.sex2 == SexBoy ? range2Boy : range2Girl)->setChecked(true);
    sameForAllButton->setVisible(m_tab == 0);
    m_showing = false;
}

void ClassAssignmentDialog::switchTab(int index)
{
    if (index < 0)
        return;
    storeTab();
    m_tab = index;
    showTab();
}

void ClassAssignmentDialog::run()
{
    storeTab();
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
    QDialog::done(result);
}
