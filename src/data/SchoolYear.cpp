/*
 * Accepts a school year in one of three ways: InspectYear sees which of the year's class data and
 * three grade score files exist, and AcceptSchoolYear either takes a whole year as it is, builds a
 * new one through CreateYear, or fills in the missing grades through completeYear. Both building
 * paths check the chosen setting with settingFits and copy it into the session with takeSetting
 * before any file is written. EditYear changes only once every write has succeeded.
 */
#include "data/SchoolYear.h"

#include "data/Helpers.h"
#include "data/ScoreFile.h"
#include "data/Session.h"
#include "data/YearFiles.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Each grade's slot total, classes × classMax, must lie in 1..sheet::MaxSlots; for example 3 × 50
// gives 150. The product is taken in qint64 so large inputs cannot overflow before the check.
bool settingFits(const ClassSetting &setting, Prompter &prompter)
{
    for (int g = 1; g <= 3; ++g) {
        const qint64 slotTotal = qint64(setting.counts[static_cast<size_t>(g)]) * setting.classMax;
        if (slotTotal < 1 || slotTotal > sheet::MaxSlots) {
            prompter.message(TooManySlotsMessage());
            return false;
        }
    }
    return true;
}

void takeSetting(Session &session, const ClassSetting &setting)
{
    for (size_t g = 1; g <= 3; ++g)
        session.ClassCount[g] = setting.counts[g];
    session.ClassMax = setting.classMax;
}

// Grades without a score file get an empty one; grades with scores are left alone.
bool completeYear(Session &session, Prompter &prompter, int year, const ClassSetting &setting,
                  const YearStatus &status)
{
    if (!settingFits(setting, prompter))
        return false;
    // This runs before any file is made because GradeFits and slotCount inside CreateScoreFile
    // read the class counts from the session.
    takeSetting(session, setting);
    for (int g = 1; g <= 3; ++g) {
        if (status.hasScoreFile[static_cast<size_t>(g)])
            continue;
        const QString file = GradeScoreFilePath(session, year, g);
        // CreateScoreFile writes to GradePath + ScoreFileName, so both are set for each grade;
        // WithSlash keeps the separator that ScoreFilePath expects.
        session.GradePath = WithSlash(QFileInfo(file).path());
        session.ScoreFileName = QFileInfo(file).fileName();
        if (!QDir().mkpath(session.GradePath) || !CreateScoreFile(session, prompter, g))
            return false;
    }
    // class.dat is written only after every missing grade has its file; an earlier failure returns
    // with EditYear unchanged.
    if (!WriteClassData(session, prompter, year))
        return false;
    session.EditYear = year;
    return true;
}

ClassSetting presetFromSession(const Session &session, const YearStatus &status)
{
    ClassSetting preset;
    for (size_t g = 1; g <= 3; ++g) {
        preset.counts[g] = session.ClassCount[g];
        // A grade that already has scores keeps its class count, and classMax is locked once any
        // grade has a score file.
        preset.countEditable[g] = !status.hasScoreFile[g];
    }
    preset.classMax = session.ClassMax;
    preset.classMaxEditable = !status.anyScoreFile();
    return preset;
}

} // namespace

QString GradeScoreFilePath(const Session &session, int year, int grade)
{
    // For year 2024 and grade 2 the path ends in "2024年/2年/2023)2_素点.dat".
    return WithSlash(session.DataPath) + QString::number(year) + QStringLiteral("年/") +
           QString::number(grade) + QStringLiteral("年/") + QString::number(year - grade + 1) +
           QLatin1Char(')') + QString::number(grade) + QStringLiteral("_素点.dat");
}

YearStatus InspectYear(const Session &session, int year)
{
    YearStatus status;
    status.hasClassData = QFileInfo::exists(ClassDataPath(session, year));
    // isFile, so a folder with the score file's name does not count as a score file.
    for (int g = 1; g <= 3; ++g)
        status.hasScoreFile[static_cast<size_t>(g)] =
            QFileInfo(GradeScoreFilePath(session, year, g)).isFile();
    return status;
}

QString ClassSettingCaption(int year)
{
    return QStringLiteral("クラス設定　【") + QString::number(year) + QStringLiteral("年度】");
}

bool CreateYear(Session &session, Prompter &prompter, int year, const ClassSetting &setting)
{
    if (!settingFits(setting, prompter))
        return false;
    takeSetting(session, setting);
    if (!PrepareYearData(session, prompter, year) || !WriteClassData(session, prompter, year))
        return false;
    session.EditYear = year;
    return true;
}

bool AcceptSchoolYear(Session &session, Prompter &prompter, int year,
                      const ClassSettingChooser &chooseClasses)
{
    const YearStatus status = InspectYear(session, year);
    bool accepted = false;
    if (!status.hasClassData) {
        prompter.message(QString::number(year) +
                         QStringLiteral("年度の成績データが見つかりません。") +
                         QStringLiteral("\n\n") + QStringLiteral("新規作成します。"));
        // The default setting gives one class per grade and 50 slots.
        const auto chosen = chooseClasses(year, ClassSetting{});
        // A cancelled dialog short-circuits, so nothing is created.
        accepted = chosen && CreateYear(session, prompter, year, *chosen);
    } else if (ReadClassData(session, prompter, year)) {
        // A year with class data and all three score files is taken as it is, without the dialog.
        if (status.complete()) {
            session.EditYear = year;
            accepted = true;
        } else {
            prompter.message(
                QStringLiteral("    　　   成績データのない学年があります。\n\n"
                               "薄い表示の学年は、データが存在しますので変更できません。"));
            const auto chosen = chooseClasses(year, presetFromSession(session, status));
            accepted = chosen && completeYear(session, prompter, year, *chosen, status);
        }
    }
    // Whether or not the year changed, the class data in the session is the current
    // year's again (a refused year may have left its own counts behind).
    ReadClassData(session, session.EditYear);
    return accepted;
}
