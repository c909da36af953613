/*
 * Turns the report dialog's class marks into a class list and runs the loop that every class
 * report shares. PrintClassPages hands one drawing pass to PrintDocument, which wraps it between
 * beginDocument and endDocument and clears the status text on every path out.
 */
#include "reports/ClassReport.h"
#include "platform/Prompter.h"
#include "printing/DrawingSurface.h"

std::vector<int> ChosenClasses(const Session &session, const ClassChoice &chosen)
{
    std::vector<int> classes;
    if (session.EditGrade < 1 || session.EditGrade > 3)
        return classes;
    // Marks past the grade's class count or past MaxClasses are ignored; an out-of-range grade
    // yields no classes at all.
    const int count = std::min(session.ClassCount.at(session.EditGrade), MaxClasses);
    for (int c = 1; c <= count; ++c) {
        if (chosen[c])
            classes.push_back(c);
    }
    return classes;
}

bool PrintDocument(printing::PrintTarget &target, Prompter &prompter, const QString &title,
                   const QString &status, const std::function<void()> &draw)
{
    prompter.status(status);
    if (!target.beginDocument(title)) {
        prompter.status(QString());
        prompter.message(QStringLiteral("印刷を開始できませんでした。\n") + target.errorString());
        return false;
    }
    draw();
    const bool ended = target.endDocument();
    prompter.status(QString());
    if (!ended) {
        prompter.message(QStringLiteral("印刷に失敗しました。\n") + target.errorString());
        return false;
    }
    return true;
}

bool PrintClassPages(printing::PrintTarget &target, Prompter &prompter, const ClassReportJob &job,
                     const std::vector<int> &classes)
{
    // Nothing chosen counts as success, not as a failed print.
    if (classes.empty())
        return true;
    return PrintDocument(target, prompter, job.title, job.status, [&] {
        bool first = true;
        for (int classNo : classes) {
            // The first class draws on the page that beginDocument opened.
            if (!first)
                target.newPage();
            first = false;
            job.drawPage(target.surface(), classNo);
        }
    });
}
