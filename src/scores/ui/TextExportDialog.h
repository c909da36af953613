// "テキスト書き込み": the columns and classes of the current test to write as text, and
// the text's encoding, and whether an absence is written as "欠".
#pragma once

#include "scores/TextExchange.h"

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
    textexchange::ExportChoice::Encoding encoding() const;

    Session &m_session;
    Prompter &m_prompter;
    TextColumnsBox *m_items = nullptr;
    std::vector<QCheckBox *> m_classes;
    QComboBox *m_boy = nullptr;
    QComboBox *m_girl = nullptr;
    QRadioButton *m_utf8 = nullptr;
    QCheckBox *m_absentMark = nullptr;
};
