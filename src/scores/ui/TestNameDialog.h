// "テスト名変更": one test name edited from the sheet-attribute dialog.
#pragma once

#include <QDialog>

class Prompter;
class QLineEdit;

class TestNameDialog : public QDialog
{
    Q_OBJECT
public:
    TestNameDialog(Prompter &prompter, const QString &name, QWidget *parent = nullptr);
    QString name() const;
    void done(int result) override;

private:
    Prompter &m_prompter;
    QLineEdit *m_edit = nullptr;
};
