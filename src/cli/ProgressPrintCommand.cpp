// karuten-cli print --report progress: the progress pages (成績推移表) of the chosen
// classes, or of one student, as a PDF file, each test with its own statistics.
#include "cli/Commands.h"
#include "cli/GradeSession.h"
#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "printing/PdfTarget.h"
#include "reports/ProgressPage.h"

#include <algorithm>
#include <optional>
#include <vector>

int runProgressPrint(Options &options, const QString &pdfPath)
{
    std::optional<int> student;
    if (options.has(QStringLiteral("student")))
        student = options.integer(QStringLiteral("student"), 101, MaxClasses * 100 + 99);
    if (!options.ok())
        return options.fail();
    Session session;
    ScriptedPrompter prompter;
    QString error;
    if (!OpenGradeForScoreWork(options, session, prompter, error))
        return Options::fail(error);
    const int classCount = std::min(session.ClassCount[session.EditGrade], MaxClasses);
    std::vector<int> classes;
    if (options.has(QStringLiteral("classes"))) {
        if (!ParseClassList(options.value(QStringLiteral("classes")), classCount, classes, error))
            return Options::fail(error);
    } else {
        // Without --classes, every class of the grade is used, capped at MaxClasses.
        for (int c = 1; c <= classCount; ++c)
            classes.push_back(c);
    }
    const std::vector<int> studentSlots = ProgressSlots(session, classes, student);
    // When --student is given, the message names the number that was not found among the chosen
    // classes.
    if (studentSlots.empty())
        return Options::fail(
            student ? QStringLiteral("no student %1 in the chosen classes").arg(*student)
                    : QStringLiteral("the chosen classes have no student"));
    // Runs only after students are found, and computes every test's statistics at once. Unlike the
    // class reports, the target gets no page setup here.
    const GradeProgress progress = ComputeGradeProgress(session, prompter);
    printing::PdfTarget target(pdfPath);
    if (!PrintProgressPages(target, prompter, session, progress, studentSlots))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write %1").arg(pdfPath)));
    return 0;
}
