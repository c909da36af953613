/*
 * Builds the dialog that asks for the number of classes in each of the three grades and the
 * student slots per class for one year, and wraps it as the chooser that the environment core
 * calls. The preset fills the boxes and decides which of them can be edited. setting() returns the
 * preset with the four box values written over it. The chooser runs the dialog modally and returns
 * nothing when it is cancelled.
 */
#include "maintenance/ui/ClassSettingDialog.h"

#include "platform/ui/FormStyle.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {

// The range is set before the value, so the value is clamped to this range: a preset class maximum
// of 5 shows as 10, and one of 70 shows as 60.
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

ClassSettingDialog::ClassSettingDialog(int year, const ClassSetting &preset, QWidget *parent)
    : QDialog(parent), m_preset(preset)
{
    setObjectName(QStringLiteral("ClassSettingDialog"));
    setWindowTitle(ClassSettingCaption(year));
    grade1ClassesBox =
        spinBox(u"grade1ClassesBox", 1, 20, preset.counts[1], preset.countEditable[1], this);
    grade2ClassesBox =
        spinBox(u"grade2ClassesBox", 1, 20, preset.counts[2], preset.countEditable[2], this);
    grade3ClassesBox =
        spinBox(u"grade3ClassesBox", 1, 20, preset.counts[3], preset.countEditable[3], this);
    classMaxBox = spinBox(u"classMaxBox", 10, 60, preset.classMax, preset.classMaxEditable, this);
    classMaxBox->setToolTip(QStringLiteral("名簿の表に必要な最大値。普通は、定員＋10ぐらい"));

    auto *grid = new QGridLayout(this);
    const QString grades[] = {QStringLiteral("第１学年"), QStringLiteral("第２学年"),
                              QStringLiteral("第３学年")};
    QSpinBox *const counts[] = {grade1ClassesBox, grade2ClassesBox, grade3ClassesBox};
    for (int row = 0; row < 3; ++row) {
        grid->addWidget(new QLabel(grades[row], this), row, 0);
        grid->addWidget(counts[row], row, 1);
        grid->addWidget(new QLabel(QStringLiteral("クラス"), this), row, 2);
    }
    grid->addWidget(new QLabel(QStringLiteral("Max人数"), this), 3, 0);
    grid->addWidget(classMaxBox, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("人"), this), 3, 2);

    auto *buttons =
        formstyle::okCancelPair(this, QStringLiteral("キャンセル"), okButton, cancelButton);
    grid->addWidget(buttons, 4, 0, 1, 3);
    setMinimumWidth(280);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

ClassSetting ClassSettingDialog::setting() const
{
    // Starting from the preset keeps every field the dialog does not show, such as the editable
    // flags, and a disabled box still returns the preset value.
    ClassSetting chosen = m_preset;
    // Index 0 is set to 0 and the grades use indexes 1 to 3, the same indexes the constructor read
    // from the preset.
    chosen.counts = {0, grade1ClassesBox->value(), grade2ClassesBox->value(),
                     grade3ClassesBox->value()};
    chosen.classMax = classMaxBox->value();
    return chosen;
}

ClassSettingChooser ClassSettingDialogChooser(QWidget *parent)
{
    // The parent pointer is captured, so that widget must outlive every call; each call builds a
    // fresh dialog on the stack.
    return [parent](int year, const ClassSetting &preset) -> std::optional<ClassSetting> {
        ClassSettingDialog dialog(year, preset, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.setting();
    };
}
