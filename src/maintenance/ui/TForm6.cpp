/*
 * Builds a modal dialog for one year's class setting: the number of classes in each of three
 * grades and the maximum students per class, starting from a preset ClassSetting. The constructor
 * fills four spin boxes from the preset and disables each box the preset marks as not editable.
 * setting() copies the preset and overwrites only the counts and the maximum from the boxes.
 * ClassSettingDialog wraps all this in a callable that runs the dialog modally and yields the
 * edited setting, or nothing on cancel.
 */
#include "maintenance/ui/TForm6.h"

#include "app/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The range is set before the value, so QSpinBox clamps the preset into [low, high]. For example,
// a preset count of 0 with range 1..20 shows 1.
QSpinBox *spinBox(const char16_t *name, int low, int high, int value, bool enabled, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromUtf16(name));
    box->setRange(low, high);
    box->setValue(value);
    box->setEnabled(enabled);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

TForm6::TForm6(int year, const ClassSetting &preset, QWidget *parent)
    : QDialog(parent), m_preset(preset)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(ClassSettingCaption(year));
    // Counts are indexed by grade, 1 to 3; slot 0 is not shown.
    SpinEdit1 = spinBox(u"SpinEdit1", 1, 20, preset.counts[1], preset.countEditable[1], this);
    SpinEdit2 = spinBox(u"SpinEdit2", 1, 20, preset.counts[2], preset.countEditable[2], this);
    SpinEdit3 = spinBox(u"SpinEdit3", 1, 20, preset.counts[3], preset.countEditable[3], this);
    // The maximum lies between 10 and 60, whatever the preset says.
    SpinEdit4 = spinBox(u"SpinEdit4", 10, 60, preset.classMax, preset.classMaxEditable, this);
    SpinEdit4->setToolTip(QStringLiteral("名簿の表に必要な最大値。普通は、定員＋10ぐらい"));

    auto *grid = new QGridLayout(this);
    const QString grades[] = {QStringLiteral("第１学年"), QStringLiteral("第２学年"),
                              QStringLiteral("第３学年")};
    QSpinBox *const counts[] = {SpinEdit1, SpinEdit2, SpinEdit3};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(grades[row], this), row, 0);
        grid->addWidget(counts[row], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("クラス"), this), row, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Max人数"), this), 3, 0);
    grid->addWidget(SpinEdit4, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("人"), this), 3, 2);

    auto *buttons = formstyle::bitBtnPair(this, QStringLiteral("キャンセル"), BitBtn1, BitBtn2);
    grid->addWidget(buttons, 4, 0, 1, 3);
    setMinimumWidth(280);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

ClassSetting TForm6::setting() const
{
    // Starting from the preset keeps every field this dialog doesn't show. A disabled box still
    // reports its clamped preset value. Slot 0 of counts is written as 0.
    ClassSetting chosen = m_preset;
    chosen.counts = {0, SpinEdit1->value(), SpinEdit2->value(), SpinEdit3->value()};
    chosen.classMax = SpinEdit4->value();
    return chosen;
}

ClassSettingChooser ClassSettingDialog(QWidget *parent)
{
    // Only parent is captured. Each call builds a fresh dialog on the stack, so nothing carries
    // over from one call to the next.
    return [parent](int year, const ClassSetting &preset) -> std::optional<ClassSetting> {
        TForm6 dialog(year, preset, parent);
        // Cancel, Escape and closing the window all give nullopt.
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.setting();
    };
}
