#include "roster/ui/NumberFillDialog.h"

#include "platform/ui/FormStyle.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace roster;

namespace {

const QString boyText = QStringLiteral("男");
const QString girlText = QStringLiteral("女");
const QString noneText = QStringLiteral("　");

} // namespace

NumberFillDialog::NumberFillDialog(int classMax, int classCount, QWidget *parent)
    : QDialog(parent), m_settings(defaultNumberFill(classMax, classCount)), m_classMax(classMax)
{
    setObjectName(QStringLiteral("NumberFillDialog"));
    setWindowTitle(QStringLiteral("番号　埋め込み"));
    auto *modes = new QButtonGroup(this);
    separateButton =
        formstyle::groupedRadio(u"separateButton"_qs, u"不連続(男女別)"_qs, modes, this);
    continuousButton = formstyle::groupedRadio(u"continuousButton"_qs, u"連続"_qs, modes, this);

    const int classes = std::clamp(classCount, 1, 20);
    firstClassBox = formstyle::numberBox(u"firstClassBox"_qs, 1, classes, this);
    lastClassBox = formstyle::numberBox(u"lastClassBox"_qs, 1, classes, this);
    // Arrows only: a typed class could pass the other box.
    for (QSpinBox *box : {firstClassBox, lastClassBox}) {
        if (auto *edit = box->findChild<QLineEdit *>())
            edit->setReadOnly(true);
    }
    start1Box = formstyle::numberBox(u"start1Box"_qs, 1, MaxNumber, this);
    end1Box = formstyle::numberBox(u"end1Box"_qs, 1, MaxNumber, this);
    start2Box = formstyle::numberBox(u"start2Box"_qs, 1, MaxNumber, this);
    end2Box = formstyle::numberBox(u"end2Box"_qs, -1, 200, this);
    end2Box->setReadOnly(true);
    end2Box->setButtonSymbols(QAbstractSpinBox::NoButtons);

    auto *sexes1 = new QButtonGroup(this);
    range1Boy = formstyle::groupedRadio(u"range1Boy"_qs, boyText, sexes1, this);
    range1Girl = formstyle::groupedRadio(u"range1Girl"_qs, girlText, sexes1, this);
    range1None = formstyle::groupedRadio(u"range1None"_qs, u"無し"_qs, sexes1, this);
    auto *sexes2 = new QButtonGroup(this);
    range2Boy = formstyle::groupedRadio(u"range2Boy"_qs, boyText, sexes2, this);
    range2Girl = formstyle::groupedRadio(u"range2Girl"_qs, girlText, sexes2, this);
    range2None = formstyle::groupedRadio(u"range2None"_qs, u"無し"_qs, sexes2, this);

    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(separateButton);
    modeRow->addWidget(continuousButton);
    auto *target = new QGroupBox(QStringLiteral("埋め込み対象"), this);
    auto *targetRow = new QHBoxLayout(target);
    targetRow->addWidget(firstClassBox);
    targetRow->addWidget(new QLabel(QStringLiteral("組～"), target));
    targetRow->addWidget(lastClassBox);
    targetRow->addWidget(new QLabel(QStringLiteral("組"), target));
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
    ranges->addWidget(range2None, 1, 5);
    auto *column = new QVBoxLayout(this);
    column->addLayout(modeRow);
    column->addWidget(target);
    column->addLayout(ranges);
    column->addWidget(formstyle::okCancelPair(this, u"キャンセル"_qs, okButton, cancelButton));
    setMinimumSize(283, 182);

    const auto onChange = [this](QSpinBox *box, auto rule) {
        connect(box, &QSpinBox::valueChanged, this, [this, rule](int value) {
            if (m_showing)
                return;
            takeSexes();
            rule(m_settings, value);
            showSettings();
        });
    };
    const int max = classMax;
    onChange(start1Box, [max](NumberFillSettings &s, int v) { changeStart1(s, v, max); });
    onChange(end1Box, [max](NumberFillSettings &s, int v) { changeEnd1(s, v, max); });
    onChange(start2Box, [max](NumberFillSettings &s, int v) { changeStart2(s, v, max); });
    onChange(firstClassBox, [](NumberFillSettings &s, int v) { changeFirstClass(s, v); });
    onChange(lastClassBox, [](NumberFillSettings &s, int v) { changeLastClass(s, v); });
    connect(continuousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        setContinuous(m_settings, on, m_classMax);
        showSettings();
    });
    connect(okButton, &QPushButton::clicked, this, [this] {
        takeSexes();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    showSettings();
}

void NumberFillDialog::takeSexes()
{
    m_settings.sex1 = range1Boy->isChecked()    ? boyText
                      : range1Girl->isChecked() ? girlText
                                                : noneText;
    if (m_settings.continuous)
        return;
    m_settings.sex2 = range2Boy->isChecked()    ? boyText
                      : range2Girl->isChecked() ? girlText
                                                : noneText;
}

void NumberFillDialog::showSettings()
{
    m_showing = true;
    const NumberFillSettings &s = m_settings;
    (s.continuous ? continuousButton : separateButton)->setChecked(true);
    firstClassBox->setValue(s.firstClass);
    lastClassBox->setValue(s.lastClass);
    start1Box->setValue(s.start1);
    end1Box->setValue(s.end1);
    const bool second = !s.continuous;
    for (QWidget *w : {static_cast<QWidget *>(start2Box), static_cast<QWidget *>(end2Box),
                       static_cast<QWidget *>(m_secondTilde), static_cast<QWidget *>(range2Boy),
                       static_cast<QWidget *>(range2Girl), static_cast<QWidget *>(range2None)})
        w->setEnabled(second);
    if (second) {
        start2Box->setValue(s.start2);
        end2Box->setValue(s.end2);
    }
    (s.sex1 == boyText    ? range1Boy
     : s.sex1 == girlText ? range1Girl
                          : range1None)
        ->setChecked(true);
    (s.sex2 == boyText    ? range2Boy
     : s.sex2 == girlText ? range2Girl
                          : range2None)
        ->setChecked(true);
    m_showing = false;
}
