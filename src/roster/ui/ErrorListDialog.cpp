/*
 * Shows a list of messages as one read-only text, one message per line and without wrapping, so
 * long lines scroll sideways. The single Close button accepts the dialog.
 */
#include "roster/ui/ErrorListDialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ErrorListDialog::ErrorListDialog(const QStringList &errors, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ErrorListDialog"));
    setWindowTitle(QStringLiteral("エラーメッセージ"));
    errorText = new QPlainTextEdit(this);
    errorText->setObjectName(QStringLiteral("errorText"));
    errorText->setReadOnly(true);
    errorText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // An empty list shows an empty box.
    errorText->setPlainText(errors.join(QLatin1Char('\n')));
    closeButton = new QPushButton(QStringLiteral("閉じる"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // As the default button, Close also answers the Enter key.
    closeButton->setDefault(true);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *column = new QVBoxLayout(this);
    column->addWidget(errorText);
    column->addLayout(buttons);
    resize(360, 260);
}
