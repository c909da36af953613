/*
 * Builds the small choice dialog with four buttons and runs it modally through ChoosePrintWay.
 * Each of the three print buttons stores its PrintWay in m_way and then accepts the dialog.
 * Cancel, or closing the window, rejects it. ChoosePrintWay reads way() only after an accepted
 * exec, so the default m_way of Print is never returned for a cancel.
 */
#include "printing/ui/PrintWayDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace printing {

PrintWayDialog::PrintWayDialog(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrintWayDialog"));
    setWindowTitle(title);
    // Makes a button owned by the dialog, so Qt deletes it with the dialog, and gives it the
    // object name the code elsewhere can look it up by.
    const auto button = [this](const QString &name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    printButton = button(QStringLiteral("printButton"), QStringLiteral("印刷"));
    previewButton = button(QStringLiteral("previewButton"), QStringLiteral("プレビュー"));
    pdfButton = button(QStringLiteral("pdfButton"), QStringLiteral("PDFに保存"));
    cancelButton = button(QStringLiteral("cancelButton"), QStringLiteral("キャンセル"));
    // Enter in the dialog means 印刷.
    printButton->setDefault(true);
    auto *row = new QHBoxLayout;
    for (QPushButton *b : {printButton, previewButton, pdfButton, cancelButton})
        row->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(text, this));
    layout->addLayout(row);
    // The way must be stored before accept(), because exec() returns as soon as the dialog is
    // accepted and the caller then reads way().
    const auto closeWith = [this](PrintWay way) {
        m_way = way;
        accept();
    };
    connect(printButton, &QPushButton::clicked, this, [closeWith] { closeWith(PrintWay::Print); });
    connect(previewButton, &QPushButton::clicked, this,
            [closeWith] { closeWith(PrintWay::Preview); });
    connect(pdfButton, &QPushButton::clicked, this, [closeWith] { closeWith(PrintWay::Pdf); });
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<PrintWay> ChoosePrintWay(QWidget *parent, const QString &title, const QString &text)
{
    // Lives on the stack, so it is destroyed as soon as the choice has been read.
    PrintWayDialog dialog(title, text, parent);
    // Rejected covers the cancel button, Escape and the window's close button alike.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.way();
}

} // namespace printing
