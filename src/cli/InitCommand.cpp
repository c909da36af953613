// karuten-cli init: the folders, empty score files and class.dat of a new school
// year, as the environment dialog creates them. An existing year is only started
// again with --force; its score files are then kept beside the new ones as ".old".
#include "cli/Commands.h"

#include "cli/Options.h"
#include "cli/Output.h"
#include "data/GradeLock.h"
#include "data/Helpers.h"
#include "data/SchoolYear.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/ScriptedPrompter.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <array>
#include <optional>

namespace {

// "4,4,3": the class counts of grades 1..3, each as the class dialog allows.
std::optional<std::array<std::int32_t, 4>> classCounts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    std::array<std::int32_t, 4> counts{0, 0, 0, 0};
    for (int grade = 1; grade <= 3; ++grade) {
        bool isNumber = false;
        const int count = parts[grade - 1].trimmed().toInt(&isNumber);
        if (!isNumber || count < 1 || count > MaxClasses)
            return std::nullopt;
        counts[static_cast<size_t>(grade)] = count;
    }
    return counts;
}

// A year has data when its class.dat or any of its grades' score files is there.
bool yearHasData(Session &session, int year)
{
    if (QFileInfo::exists(ClassDataPath(session, year)))
        return true;
    for (int grade = 1; grade <= 3; ++grade) {
        const QString file =
            QStringLiteral("%1年/%2年/%3)%2_素点.dat").arg(year).arg(grade).arg(year - grade + 1);
        if (QFileInfo::exists(session.DataPath + file))
            return true;
    }
    return false;
}

} // namespace

int runInit(const QStringList &args)
{
    Options options(args, {QStringLiteral("force")});
    const QString data = options.required(QStringLiteral("data"));
    const auto year = options.integer(QStringLiteral("year"), 1000, 9999);
    const QString classes = options.required(QStringLiteral("classes"));
    const auto perClass = options.integer(QStringLiteral("max"), 10, 60);
    if (!options.ok())
        return options.fail();
    const auto counts = classCounts(classes);
    if (!counts)
        return Options::fail(
            QStringLiteral("--classes must be three class counts from 1 to 20, such as 4,4,3"));

    Session session;
    ScriptedPrompter prompter;
    session.DataPath = WithSlash(QDir(data).absolutePath());
    session.EditYear = *year;
    session.ClassCount = *counts;
    session.ClassMax = *perClass;
    session.LoginCode = 0; // an ordinary login: supervisor mode creates nothing

    if (!options.has(QStringLiteral("force")) && yearHasData(session, *year))
        return Options::fail(QStringLiteral("year %1 already has data in %2 (--force starts it "
                                            "again and keeps the old score files as .old)")
                                 .arg(*year)
                                 .arg(QDir::toNativeSeparators(session.DataPath)));
    // Starting a year again moves its score files aside: never under a teacher who has
    // one of its grades open, here or on another computer.
    for (int grade = 1; grade <= 3; ++grade) {
        if (const auto holder = GradeLock::heldByOther(GradeScoreFilePath(session, *year, grade)))
            return Options::fail(QStringLiteral("第%1学年のデータは、%2。")
                                     .arg(grade)
                                     .arg(GradeLock::inUseText(*holder)));
    }
    if (!PrepareYearData(session, prompter, *year))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot create the year")));
    if (!WriteClassData(session, prompter, *year))
        return Options::fail(LastMessage(prompter, QStringLiteral("cannot write class.dat")));
    QTextStream(stdout) << "year " << *year << " created in "
                        << QDir::toNativeSeparators(session.DataPath) << '\n';
    return 0;
}
