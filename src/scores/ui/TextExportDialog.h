// "テキスト書き込み": the columns and classes of the current test to write as text.
#pragma once

#include <QDialog>
#include <array>
#include <vector>

struct Session;
class Prompter;
class QCheckBox;
class QComboBox;

class TextExportDialog : public QDialog
{
    Q_OBJECT
public:
    TextExportDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    void done(int result) override;

private:
    void toggleAll();

    Session &m_session;
    Prompter &m_prompter;
    std::array<QCheckBox *, 14> m_items{};
    std::vector<QCheckBox *> m_classes;
    QComboBox *m_boy = nullptr;
    QComboBox *m_girl = nullptr;
};
