/*
 * Creates the spin boxes, sex buttons and labels for two number ranges, all parented to the given
 * widget. They are laid out in a two-row grid that the caller adds to its own layout. The caller
 * keeps the returned pointers and connects the rules. Each range's sex buttons form a separate
 * exclusive group, so each range has its own choice.
 */
#include "roster/ui/NumberRangeControls.h"

#include "platform/ui/FormStyle.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

NumberRangeControls BuildNumberRangeControls(QWidget *parent, int maxNumber, int end2Max,
                                             bool secondRangeMayBeNone)
{
    NumberRangeControls c{};
    c.start1Box = formstyle::numberBox(u"start1Box"_qs, 1, maxNumber, parent);
    c.end1Box = formstyle::numberBox(u"end1Box"_qs, 1, maxNumber, parent);
    c.start2Box = formstyle::numberBox(u"start2Box"_qs, 1, maxNumber, parent);
    // The range starts at -1, below the other boxes' 1, so a computed end of 0 or -1 can still be
    // shown.
    c.end2Box = formstyle::numberBox(u"end2Box"_qs, -1, end2Max, parent);
    // The ranges' rules run on the value the teacher commits (Enter, Tab, the arrows),
    // not on every digit: typing 25 must not pass through 2.
    for (QSpinBox *box : {c.start1Box, c.end1Box, c.start2Box})
        box->setKeyboardTracking(false);
    // No arrows and no typing: this box only displays a value set by the dialogs.
    c.end2Box->setReadOnly(true);
    c.end2Box->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto *sexes1 = new QButtonGroup(parent);
    c.range1Boy = formstyle::groupedRadio(u"range1Boy"_qs, u"男"_qs, sexes1, parent);
    c.range1Girl = formstyle::groupedRadio(u"range1Girl"_qs, u"女"_qs, sexes1, parent);
    c.range1None = formstyle::groupedRadio(u"range1None"_qs, u"無し"_qs, sexes1, parent);
    auto *sexes2 = new QButtonGroup(parent);
    c.range2Boy = formstyle::groupedRadio(u"range2Boy"_qs, u"男"_qs, sexes2, parent);
    c.range2Girl = formstyle::groupedRadio(u"range2Girl"_qs, u"女"_qs, sexes2, parent);
    if (secondRangeMayBeNone)
        c.range2None = formstyle::groupedRadio(u"range2None"_qs, u"無し"_qs, sexes2, parent);

    // The grid has no parent widget; the caller's addLayout takes it over.
    c.rows = new QGridLayout;
    c.rows->addWidget(c.start1Box, 0, 0);
    c.rows->addWidget(new QLabel(QStringLiteral("～"), parent), 0, 1);
    c.rows->addWidget(c.end1Box, 0, 2);
    c.rows->addWidget(c.range1Boy, 0, 3);
    c.rows->addWidget(c.range1Girl, 0, 4);
    c.rows->addWidget(c.range1None, 0, 5);
    c.secondTilde = new QLabel(QStringLiteral("～"), parent);
    c.rows->addWidget(c.start2Box, 1, 0);
    c.rows->addWidget(c.secondTilde, 1, 1);
    c.rows->addWidget(c.end2Box, 1, 2);
    c.rows->addWidget(c.range2Boy, 1, 3);
    c.rows->addWidget(c.range2Girl, 1, 4);
    if (c.range2None)
        c.rows->addWidget(c.range2None, 1, 5);
    return c;
}
