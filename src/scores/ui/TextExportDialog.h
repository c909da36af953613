// "テキスト書き込み": the columns and classes of the current test to write as text, and
// the text's encoding.
#pragma once

#include <QDialog>
#include <vector>

struct Session;
class Prompter;
class QCheckBox;
class QComboBox;
class QRadioButton;
class TextColumnsBox;

class TextExportDialog : public QDialog
{
    Q_OBJECT
public:
    TextExportDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    void done(int result) override;

private:
    QWidget *makeEncodingGroup();

    Session &m_session;
    Prompter &m_prompter;
    TextColumnsBox *m_items = nullptr;
    std::vector<QCheckBox *> m_classes;
    QComboBox *m_boy = nullptr;
    QComboBox *m_girl = nullptr;
    QRadioButton *m_utf8 = nullptr;
};
