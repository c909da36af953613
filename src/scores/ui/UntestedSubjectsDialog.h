// "未入力教科　選択": which subjects of the current test were not examined. A ticked
// box marks the subject "×", which the cursor then skips and the grid shows grey.
#pragma once

#include <QDialog>
#include <array>

struct Session;
class Prompter;
class QCheckBox;

class UntestedSubjectsDialog : public QDialog
{
    Q_OBJECT
public:
    UntestedSubjectsDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    void done(int result) override;

private:
    Session &m_session;
    Prompter &m_prompter;
    std::array<QCheckBox *, 10> m_boxes{};
};
