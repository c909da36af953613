// karuten-cli sample: a made-up school year to try the program on, the same on every
// run. It writes only into a year that holds no data yet, so a real year is never touched.
#include "cli/Commands.h"

#include "cli/Options.h"
#include "cli/Output.h"
#include "data/Helpers.h"
#include "data/SampleYear.h"
#include "data/SchoolYear.h"
#include "data/Session.h"
#include "platform/ScriptedPrompter.h"
#include "reports/ReportSettings.h"

#include <QDate>
#include <QDir>
#include <QTextStream>

namespace {

// The school year starts in April, as the year chooser of the desktop program assumes.
int currentSchoolYear()
{
    const QDate today = QDate::currentDate();
    return today.month() >= 4 ? today.year() : today.year() - 1;
}

// An option that may be left out: its default, or the number given within [low, high].
std::optional<int> optionalInteger(Options &options, const QString &name, int low, int high,
                                   int fallback)
{
    if (!options.has(name))
        return fallback;
    return options.integer(name, low, high);
}

// Every class of every grade chosen for the class reports, so that the report dialog
// prints the sample at once.
bool chooseEveryClass(Session &session, ScriptedPrompter &prompter, int year)
{
    for (int grade = 1; grade <= 3; ++grade) {
        session.EditYear = year;
        session.EditGrade = static_cast<std::uint8_t>(grade);
        ReportSettings settings = DefaultReportSettings(QDate::currentDate());
        for (int c = 1; c <= session.ClassCount[static_cast<size_t>(grade)] && c <= MaxClasses; ++c)
            settings.classChosen[static_cast<size_t>(c)] = true;
        if (!SaveReportSettings(session, prompter, settings))
            return false;
    }
    return true;
}

} // namespace

int runSample(const QStringList &args)
{
    Options options(args, {});
    const QString data = options.required(QStringLiteral("data"));
    const auto year =
        optionalInteger(options, QStringLiteral("year"), 1000, 9999, currentSchoolYear());
    const auto students = optionalInteger(options, QStringLiteral("students"), 1,
                                          sample::MaxStudents, SampleYearShape{}.studentsPerGrade);
    const auto seed = optionalInteger(options, QStringLiteral("seed"), 0, 1 << 30, 1);
    if (!options.ok())
        return options.fail();

    Session session;
    ScriptedPrompter prompter;
    const QString folder = QDir(data).absolutePath();
    if (!QDir().mkpath(folder))
        return Options::fail(QStringLiteral("cannot create the folder %1").arg(data));
    session.DataPath = WithSlash(folder);
    const YearStatus status = InspectYear(session, *year);
    if (status.hasClassData || status.anyScoreFile())
        return Options::fail(QStringLiteral("year %1 already has data in %2; the sample goes only "
                                            "into a year without data")
                                 .arg(*year)
                                 .arg(QDir::toNativeSeparators(folder)));
    const SampleYearShape shape{*year, *students, static_cast<std::uint32_t>(*seed)};
    if (!WriteSampleYear(session, prompter, shape) || !chooseEveryClass(session, prompter, *year))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write the sample")));
    QTextStream(stdout) << "sample year " << *year << " written to "
                        << QDir::toNativeSeparators(folder) << " (" << *students
                        << " students a grade, owned by the guest: --password kyaku)\n";
    return 0;
}
