// "シート属性": locks each of the fifteen test sheets; a right click on a test renames
// it. Renames are taken over by the score form whichever way the dialog closes, lock
// changes only on OK.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>

struct Session;
class Prompter;
class QCheckBox;

class TestLockDialog : public QDialog
{
    Q_OBJECT
public:
    TestLockDialog(Session &session, Prompter &prompter, QWidget *parent = nullptr);
    // The fifteen captions, renames included, tests 1..15 in order.
    QStringList captions() const;
    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rename(QCheckBox *box);

    Session &m_session;
    Prompter &m_prompter;
    std::array<QCheckBox *, 16> m_boxes{};
};
