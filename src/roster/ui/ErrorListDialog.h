// "エラーメッセージ": the findings of a check, one per line, read-only, with a close
// button; the dialog that ran the check stays open behind it.
#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

class ErrorListDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ErrorListDialog(const QStringList &errors, QWidget *parent = nullptr);

    QPlainTextEdit *errorText;
    QPushButton *closeButton;
};
