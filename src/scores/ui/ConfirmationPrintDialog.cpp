#include "scores/ui/ConfirmationPrintDialog.h"
#include "printing/ui/PrinterSelection.h"
#include "printing/ui/PrinterSetupDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConfirmationPrintDialog::ConfirmationPrintDialog(int classCount, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("確認印刷"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("※ Ｂ５サイズの用紙を用意してください。"), this));

    classGroup = new QGroupBox(QStringLiteral("印刷クラス"), this);
    // Five classes a column, as many columns as the grade needs.
    const int columns = (classCount + 4) / 5;
    classGroup->setMinimumSize(std::max(1, columns) * 45 + 40, 5 * 22 + 30);
    for (int i = 1; i <= classCount; ++i) {
        auto *box = new QCheckBox(QStringLiteral("%1組").arg(i), classGroup);
        box->setObjectName(QStringLiteral("classBox_%1").arg(i));
        box->setChecked(true);
        box->setGeometry(((i - 1) / 5) * 45 + 30, ((i - 1) % 5) * 22 + 23, 50, 20);
        classBoxes << box;
    }
    layout->addWidget(classGroup);

    auto *buttons = new QHBoxLayout;
    setupButton = new QPushButton(QStringLiteral("ページ設定"), this);
    printButton = new QPushButton(QStringLiteral("印刷"), this);
    cancelButton = new QPushButton(QStringLiteral("キャンセル"), this);
    printButton->setDefault(true);
    for (QPushButton *b : {setupButton, printButton, cancelButton})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(setupButton, &QPushButton::clicked, this, [this] {
        printing::PrinterSetupDialog setup(printing::CurrentPrinter(), this);
        setup.exec();
    });
    connect(printButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::vector<int> ConfirmationPrintDialog::chosenClasses() const
{
    std::vector<int> classes;
    for (int i = 0; i < classBoxes.size(); ++i)
        if (classBoxes[i]->isChecked())
            classes.push_back(i + 1);
    return classes;
}
