/*
 * The dialog edits only m_settings, which starts from defaultNumberFill; the caller reads
 * settings() after exec. Each committed number or class change reads the sex buttons into the
 * settings (takeSexes), runs a rule function on the settings, and redisplays them through
 * showSettings, with m_showing blocking the echoes. Sexes are stored as the texts 男, 女 or a
 * full-width space rather than codes. Unlike the class assignment, here the second range may be
 * for nobody and the classes to fill are chosen.
 */
#include "roster/ui/NumberFillDialog.h"

#include "platform/ui/FormStyle.h"
#include "roster/ui/NumberRangeControls.h"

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

// showSettings compares the stored sexes against these texts. Any other text shows as 無し.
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

    // Both class boxes are capped at 20 classes. A classCount below 1 still offers class 1.
    const int classes = std::clamp(classCount, 1, 20);
    firstClassBox = formstyle::numberBox(u"firstClassBox"_qs, 1, classes, this);
    lastClassBox = formstyle::numberBox(u"lastClassBox"_qs, 1, classes, this);
    // Arrows only: a typed class could pass the other box.
    for (QSpinBox *box : {firstClassBox, lastClassBox}) {
        // This is the spin box's inner line editor. If none is found, the box stays typeable.
        if (auto *edit = box->findChild<QLineEdit *>())
            edit->setReadOnly(true);
    }
    // Passing true creates range2None, because here the second range may be for nobody. Its
    // computed end can show up to 200.
    const NumberRangeControls ranges = BuildNumberRangeControls(this, MaxNumber, 200, true);
    start1Box = ranges.start1Box;
    end1Box = ranges.end1Box;
    start2Box = ranges.start2Box;
    end2Box = ranges.end2Box;
    range1Boy = ranges.range1Boy;
    range1Girl = ranges.range1Girl;
    range1None = ranges.range1None;
    range2Boy = ranges.range2Boy;
    range2Girl = ranges.range2Girl;
    range2None = ranges.range2None;
    m_secondTilde = ranges.secondTilde;

    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(separateButton);
    modeRow->addWidget(continuousButton);
    auto *target = new QGroupBox(QStringLiteral("埋め込み対象"), this);
    auto *targetRow = new QHBoxLayout(target);
    targetRow->addWidget(firstClassBox);
    targetRow->addWidget(new QLabel(QStringLiteral("組～"), target));
    targetRow->addWidget(lastClassBox);
    targetRow->addWidget(new QLabel(QStringLiteral("組"), target));
    auto *column = new QVBoxLayout(this);
    column->addLayout(modeRow);
    column->addWidget(target);
    column->addLayout(ranges.rows);
    column->addWidget(formstyle::okCancelPair(this, u"キャンセル"_qs, okButton, cancelButton));
    setMinimumSize(283, 182);

    // The sex buttons have no handlers of their own. Each number or class change therefore reads
    // them with takeSexes before the rule runs, so the redisplay keeps what the teacher picked.
    const auto onChange = [this](QSpinBox *box, auto rule) {
        connect(box, &QSpinBox::valueChanged, this, [this, rule](int value) {
            if (m_showing)
                return;
            takeSexes();
            rule(m_settings, value);
            showSettings();
        });
    };
    // The lambdas capture this copy rather than the dialog.
    const int max = classMax;
    onChange(start1Box, [max](NumberFillSettings &s, int v) { changeStart1(s, v, max); });
    onChange(end1Box, [max](NumberFillSettings &s, int v) { changeEnd1(s, v, max); });
    onChange(start2Box, [max](NumberFillSettings &s, int v) { changeStart2(s, v, max); });
    // The class rules need no maximum number.
    onChange(firstClassBox, [](NumberFillSettings &s, int v) { changeFirstClass(s, v); });
    onChange(lastClassBox, [](NumberFillSettings &s, int v) { changeLastClass(s, v); });
    connect(continuousButton, &QRadioButton::toggled, this, [this](bool on) {
        if (m_showing)
            return;
        setContinuous(m_settings, on, m_classMax);
        showSettings();
    });
    // The sexes are read one last time on OK, because choosing a sex alone never updates
    // m_settings.
    connect(okButton, &QPushButton::clicked, this, [this] {
        takeSexes();
        accept();
    });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    showSettings();
}

void NumberFillDialog::takeSexes()
{
    // In continuous mode only the first range's sex is read, and sex2 keeps its stored value.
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
    // The second range's controls are disabled, not hidden, in continuous mode.
    for (QWidget *w : {static_cast<QWidget *>(start2Box), static_cast<QWidget *>(end2Box),
                       static_cast<QWidget *>(m_secondTilde), static_cast<QWidget *>(range2Boy),
                       static_cast<QWidget *>(range2Girl), static_cast<QWidget *>(range2None)})
        w->setEnabled(second);
    // In continuous mode the second range's boxes keep whatever they last showed.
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
