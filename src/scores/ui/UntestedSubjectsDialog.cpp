/*
 * Lets the teacher tick the subjects of the current test that were not examined, reading and
 * writing Session::UntestedMark for that test. The constructor builds one check box per subject
 * from the stored marks. On OK, done() writes each box back as NotTestedMark or TestedMark, and it
 * refuses to close while every subject is marked untested. Both methods clamp TestNo to
 * 1..sheet::Tests, so an out-of-range test number reads and writes the nearest test.
 */
#include "scores/ui/UntestedSubjectsDialog.h"

#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/Prompter.h"
#include "platform/ui/FormStyle.h"
#include "scores/SheetAttributes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

UntestedSubjectsDialog::UntestedSubjectsDialog(Session &session, Prompter &prompter,
                                               QWidget *parent)
    : QDialog(parent), m_session(session), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("未入力教科　選択"));
    auto *group = new QGroupBox(QStringLiteral("教科　選択"), this);
    auto *grid = new QGridLayout(group);
    static const char16_t *const captions[] = {u"国　語", u"社　会",   u"数　学",
                                               u"理　科", u"英　語",   u"音　楽",
                                               u"美　術", u"保健体育", u"技術/家庭"};
    const size_t test = static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests));
    for (int s = 1; s <= sheet::Subjects; ++s) {
        auto *box = new QCheckBox(QString::fromUtf16(captions[s - 1]), group);
        box->setObjectName(QStringLiteral("choice_%1").arg(s));
        box->setChecked(session.UntestedMark[test][static_cast<size_t>(s)] == NotTestedMark());
        // Five boxes per column: subject s goes to row (s-1)%5, column (s-1)/5, so subject 7 lands
        // at row 1, column 1.
        grid->addWidget(box, (s - 1) % 5, (s - 1) / 5);
        // m_boxes is indexed from 1 like UntestedMark, which leaves entry 0 null and unused.
        m_boxes[static_cast<size_t>(s)] = box;
    }
    auto *buttons = formstyle::okCancelButtons(this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(buttons);
}

void UntestedSubjectsDialog::done(int result)
{
    const int test = std::clamp(m_session.TestNo, 1, sheet::Tests);
    if (result == QDialog::Accepted) {
        for (int s = 1; s <= sheet::Subjects; ++s)
            m_session.UntestedMark[static_cast<size_t>(test)][static_cast<size_t>(s)] =
                m_boxes[static_cast<size_t>(s)]->isChecked() ? NotTestedMark() : TestedMark();
    }
    // Checked on every way out, Cancel too: the marks of a refused OK are already set.
    if (allSubjectsUntested(m_session, test)) {
        // Returning before QDialog::done keeps the dialog open until at least one box is left
        // unticked.
        m_prompter.beep();
        m_prompter.message(
            QStringLiteral("すべての教科を未入力教科に\n\n  することはできません。"));
        return;
    }
    QDialog::done(result);
}
