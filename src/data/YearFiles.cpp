// class.dat of a school year and sheet.dat of a grade. Both are INI files that older
// installations wrote too; every write updates the existing file in place, so keys
// this program does not write (teacher names of classes beyond the current count,
// letter keys above the current level count) stay in the file.
#include "data/YearFiles.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString sectionClassData = QStringLiteral("Data");
const QString sectionTeachers = QStringLiteral("担任名");
const QString sectionTest = QStringLiteral("Test");
const QString sectionUntested = QStringLiteral("未入力教科");
const QString sectionAttributes = QStringLiteral("シート属性");
const QString sectionLevels = QStringLiteral("階級");
const QString keyClassMax = QStringLiteral("ClassMax");
const QString keyLevelCount = QStringLiteral("段階数");
const QString keyDisplayItems = QStringLiteral("表示項目");

constexpr int DefaultClassMax = 50;
constexpr int DefaultLevelCount = 10;
// The statistics name levels "A" to "Z".
constexpr int MaxLevelCount = 26;

QString gradeKey(int grade)
{
    return QString::number(grade) + QStringLiteral("年");
}

QString teacherKey(int grade, int classNo)
{
    return gradeKey(grade) + QString::number(classNo) + QStringLiteral("組");
}

QString sheetKey(int test)
{
    return QStringLiteral("Sheet") + QString::number(test);
}

QString levelKey(int level)
{
    return QString(QChar(u'A' + level - 1));
}

// Values outside what the program can index fall back to the default, as a value
// that is not a number does; such a value present in the file is noted in `wrong`
// ("key=value") so the teacher learns which value of which file was not used.
int readInRange(const ProfileFile &ini, const QString &section, const QString &key, int fallback,
                int low, int high, QStringList *wrong = nullptr)
{
    const auto raw = ini.value(section, key);
    if (!raw)
        return fallback;
    bool isNumber = false;
    const int value = raw->toInt(&isNumber, 10);
    if (isNumber && value >= low && value <= high)
        return value;
    if (wrong)
        wrong->append(key + QLatin1Char('=') + cp932::toDisplay(*raw));
    return fallback;
}

// A damaged value that was read as its default stays in the file as it is until the
// teacher sets another value: the defaults are never written over it unasked.
void writeIntIfChanged(ProfileFile &ini, const QString &section, const QString &key, int value,
                       int fallback, int low, int high)
{
    QStringList wrong;
    readInRange(ini, section, key, fallback, low, high, &wrong);
    const bool damaged = !wrong.isEmpty();
    if (damaged && value == fallback)
        return;
    ini.writeInt(section, key, value);
}

QString wrongValuesMessage(const QString &path, const QStringList &wrong)
{
    return QStringLiteral("%1 の次の値は使えないため、既定の値で読みました。\n\n%2")
        .arg(QDir::toNativeSeparators(path), wrong.join(QLatin1Char('\n')));
}

QByteArray repeated(const QByteArray &mark, int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += mark;
    return out;
}

// The two bytes of mark `index` (1-based); a string too short to hold it reads as
// "○", so a damaged line never shrinks when written back.
QByteArray markAt(const QByteArray &marks, int index)
{
    const QByteArray piece = marks.mid(2 * (index - 1), 2);
    return piece.size() == 2 ? piece : TestedMark();
}

bool loadForUpdate(ProfileFile &ini, const QString &path, QString &reason)
{
    // A file that exists but cannot be read is not replaced: that would drop every
    // key this program does not write.
    reason = QStringLiteral("今のファイルを読み込めないため、書き換えませんでした。");
    return ini.load(path);
}

bool saveInFolder(const ProfileFile &ini, const QString &path, QString &reason)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        reason = QStringLiteral("フォルダーを作成できません。");
        return false;
    }
    return ini.save(path, &reason);
}

void readUntestedMarks(Session &session, const ProfileFile &ini)
{
    const QByteArray allTested = repeated(TestedMark(), sheet::Subjects);
    for (int t = 1; t <= sheet::Tests; ++t) {
        const QByteArray marks = ini.readBytes(sectionUntested, sheetKey(t), allTested);
        for (int s = 1; s <= sheet::Subjects; ++s)
            session.UntestedMark[t][s] = markAt(marks, s);
    }
}

void readTestAttributes(Session &session, const ProfileFile &ini)
{
    for (int t = 1; t <= sheet::Tests; ++t) {
        const QByteArray fallback = DefaultTestName(t) + QByteArrayLiteral(",unlock");
        const QByteArray value = ini.readBytes(sectionAttributes, sheetKey(t), fallback);
        // A comma is a single byte that never occurs inside a double-byte character.
        const qsizetype comma = value.indexOf(',');
        session.TestName[t] = comma < 0 ? QByteArray() : value.left(comma);
        session.TestLock[t] = comma < 0 ? value : value.mid(comma + 1);
    }
}

void readLevels(Session &session, const ProfileFile &ini, QStringList &wrong)
{
    session.LevelCount =
        readInRange(ini, sectionLevels, keyLevelCount, DefaultLevelCount, 1, MaxLevelCount, &wrong);
    session.LevelBound.assign(static_cast<size_t>(session.LevelCount), 0);
    for (int i = 1; i <= session.LevelCount; ++i)
        session.LevelBound[static_cast<size_t>(i - 1)] =
            ini.readInt(sectionLevels, levelKey(i), 10 * i);
    const QByteArray items =
        ini.readBytes(sectionLevels, keyDisplayItems, repeated(TestedMark(), DisplayItems));
    for (int i = 1; i <= DisplayItems; ++i)
        session.DisplayItem[i] = items.mid(2 * (i - 1), 2) == TestedMark();
}

} // namespace

QString ClassDataPath(const Session &session, int year)
{
    return WithSlash(session.DataPath) + QString::number(year) + QStringLiteral("年/class.dat");
}

QString SheetDataPath(const Session &session)
{
    return WithSlash(session.DataPath) + QString::number(session.EditYear) + QStringLiteral("年/") +
           gradeKey(session.EditGrade) + QStringLiteral("/sheet.dat");
}

QString TooManySlotsMessage()
{
    return QStringLiteral("生徒数が1000人を超えるため、このクラス設定はできません。");
}

bool GradeFits(const Session &session, int grade)
{
    if (grade < 1 || grade > 3)
        return false;
    const qint64 slotTotal =
        qint64(session.ClassCount[static_cast<size_t>(grade)]) * session.ClassMax;
    return slotTotal >= 1 && slotTotal <= sheet::MaxSlots;
}

bool ReadClassData(Session &session, int year, QString *warning)
{
    ProfileFile ini;
    const QString path = ClassDataPath(session, year);
    if (!ini.load(path))
        return false;
    QStringList wrong;
    session.ClassMax = readInRange(ini, sectionClassData, keyClassMax, DefaultClassMax, 1,
                                   sheet::MaxSlots, &wrong);
    for (int g = 1; g <= 3; ++g)
        session.ClassCount[static_cast<size_t>(g)] =
            readInRange(ini, sectionClassData, gradeKey(g), 1, 1, MaxClasses, &wrong);
    if (warning)
        *warning = wrong.isEmpty() ? QString() : wrongValuesMessage(path, wrong);
    // Names of classes beyond the count are read too: when the count is raised
    // again, the old teacher comes back instead of a name left from another year.
    for (int g = 1; g <= 3; ++g)
        for (int c = 1; c <= MaxClasses; ++c)
            session.TeacherName[static_cast<size_t>(g)][static_cast<size_t>(c)] =
                ini.readBytes(sectionTeachers, teacherKey(g, c), QByteArray());
    return true;
}

bool ReadClassData(Session &session, Prompter &prompter, int year)
{
    QString warning;
    if (ReadClassData(session, year, &warning)) {
        if (!warning.isEmpty())
            prompter.message(warning);
        return true;
    }
    prompter.message(ClassDataUnreadableMessage());
    return false;
}

QString ClassDataUnreadableMessage()
{
    return QStringLiteral("クラスデータの読み込みに失敗しました。");
}

bool WriteClassData(Session &session, Prompter &prompter, int year)
{
    for (int g = 1; g <= 3; ++g) {
        if (!GradeFits(session, g)) {
            prompter.message(TooManySlotsMessage());
            return false;
        }
    }
    const QString path = ClassDataPath(session, year);
    ProfileFile ini;
    QString reason;
    bool ok = loadForUpdate(ini, path, reason);
    if (ok) {
        writeIntIfChanged(ini, sectionClassData, keyClassMax, session.ClassMax, DefaultClassMax, 1,
                          sheet::MaxSlots);
        for (int g = 1; g <= 3; ++g)
            writeIntIfChanged(ini, sectionClassData, gradeKey(g),
                              session.ClassCount[static_cast<size_t>(g)], 1, 1, MaxClasses);
        for (int g = 1; g <= 3; ++g) {
            const int count = session.ClassCount[static_cast<size_t>(g)];
            for (int c = 1; c <= count; ++c)
                ini.writeBytes(sectionTeachers, teacherKey(g, c),
                               session.TeacherName[static_cast<size_t>(g)][static_cast<size_t>(c)]);
        }
        ok = saveInFolder(ini, path, reason);
    }
    if (!ok)
        prompter.message(atomicfile::failureMessage(
            QStringLiteral("クラスデータの書き込みに失敗しました。"), path, reason));
    return ok;
}

bool ReadSheetData(Session &session, QString *warning)
{
    ProfileFile ini;
    const QString path = SheetDataPath(session);
    if (!ini.load(path))
        return false;
    QStringList wrong;
    session.TestNo =
        readInRange(ini, sectionTest, QStringLiteral("TestNo"), 1, 1, sheet::Tests, &wrong);
    readUntestedMarks(session, ini);
    readTestAttributes(session, ini);
    readLevels(session, ini, wrong);
    if (warning)
        *warning = wrong.isEmpty() ? QString() : wrongValuesMessage(path, wrong);
    return true;
}

bool ReadSheetData(Session &session, Prompter &prompter)
{
    QString warning;
    if (ReadSheetData(session, &warning)) {
        if (!warning.isEmpty())
            prompter.message(warning);
        return true;
    }
    prompter.message(SheetDataUnreadableMessage(SheetDataPath(session)));
    return false;
}

QString SheetDataUnreadableMessage(const QString &path)
{
    return QStringLiteral("ファイルの読み込みに失敗しました。\n%1")
        .arg(QDir::toNativeSeparators(path));
}

bool WriteSheetData(Session &session, Prompter &prompter)
{
    const QString path = SheetDataPath(session);
    ProfileFile ini;
    QString reason;
    bool ok = loadForUpdate(ini, path, reason);
    if (ok) {
        writeIntIfChanged(ini, sectionTest, QStringLiteral("TestNO"), session.TestNo, 1, 1,
                          sheet::Tests);
        for (int t = 1; t <= sheet::Tests; ++t) {
            QByteArray marks;
            for (int s = 1; s <= sheet::Subjects; ++s)
                marks += session.UntestedMark[t][s];
            ini.writeBytes(sectionUntested, sheetKey(t), marks);
        }
        for (int t = 1; t <= sheet::Tests; ++t)
            ini.writeBytes(sectionAttributes, sheetKey(t),
                           session.TestName[t] + ',' + session.TestLock[t]);
        writeIntIfChanged(ini, sectionLevels, keyLevelCount, session.LevelCount, DefaultLevelCount,
                          1, MaxLevelCount);
        for (int i = 1; i <= session.LevelCount && i <= int(session.LevelBound.size()); ++i)
            ini.writeInt(sectionLevels, levelKey(i),
                         session.LevelBound[static_cast<size_t>(i - 1)]);
        QByteArray items;
        for (int i = 1; i <= DisplayItems; ++i)
            items += session.DisplayItem[i] ? TestedMark() : NotTestedMark();
        ini.writeBytes(sectionLevels, keyDisplayItems, items);
        ok = saveInFolder(ini, path, reason);
    }
    if (!ok)
        prompter.message(atomicfile::failureMessage(
            QStringLiteral("ファイルの書き込みに失敗しました。"), path, reason));
    return ok;
}
