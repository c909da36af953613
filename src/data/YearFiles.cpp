// class.dat of a school year and sheet.dat of a grade. Both are INI files that older
// installations wrote too; every write updates the existing file in place, so keys
// this program does not write (teacher names of classes beyond the current count,
// letter keys above the current level count) stay in the file.
#include "data/YearFiles.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "data/SheetConfig.h"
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
// that is not a number does.
int readInRange(const ProfileFile &ini, const QString &section, const QString &key, int fallback,
                int low, int high)
{
    const int value = ini.readInt(section, key, fallback);
    return (value >= low && value <= high) ? value : fallback;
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

bool loadForUpdate(ProfileFile &ini, const QString &path)
{
    // A file that exists but cannot be read is not replaced: that would drop every
    // key this program does not write.
    return ini.load(path);
}

bool saveInFolder(const ProfileFile &ini, const QString &path)
{
    return QDir().mkpath(QFileInfo(path).absolutePath()) && ini.save(path);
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

void readLevels(Session &session, const ProfileFile &ini)
{
    session.LevelCount =
        readInRange(ini, sectionLevels, keyLevelCount, DefaultLevelCount, 1, MaxLevelCount);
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

bool ReadClassData(Session &session, int year)
{
    ProfileFile ini;
    if (!ini.load(ClassDataPath(session, year)))
        return false;
    session.ClassMax =
        readInRange(ini, sectionClassData, keyClassMax, DefaultClassMax, 1, sheet::MaxSlots);
    for (int g = 1; g <= 3; ++g)
        session.ClassCount[static_cast<size_t>(g)] =
            readInRange(ini, sectionClassData, gradeKey(g), 1, 1, MaxClasses);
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
    if (ReadClassData(session, year))
        return true;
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
    bool ok = loadForUpdate(ini, path);
    if (ok) {
        ini.writeInt(sectionClassData, keyClassMax, session.ClassMax);
        for (int g = 1; g <= 3; ++g)
            ini.writeInt(sectionClassData, gradeKey(g), session.ClassCount[static_cast<size_t>(g)]);
        for (int g = 1; g <= 3; ++g) {
            const int count = session.ClassCount[static_cast<size_t>(g)];
            for (int c = 1; c <= count; ++c)
                ini.writeBytes(sectionTeachers, teacherKey(g, c),
                               session.TeacherName[static_cast<size_t>(g)][static_cast<size_t>(c)]);
        }
        ok = saveInFolder(ini, path);
    }
    if (!ok)
        prompter.message(QStringLiteral("クラスデータの書き込みに失敗しました。"));
    return ok;
}

bool ReadSheetData(Session &session)
{
    ProfileFile ini;
    if (!ini.load(SheetDataPath(session)))
        return false;
    session.TestNo = readInRange(ini, sectionTest, QStringLiteral("TestNo"), 1, 1, sheet::Tests);
    readUntestedMarks(session, ini);
    readTestAttributes(session, ini);
    readLevels(session, ini);
    return true;
}

bool ReadSheetData(Session &session, Prompter &prompter)
{
    if (ReadSheetData(session))
        return true;
    prompter.message(SheetDataUnreadableMessage());
    return false;
}

QString SheetDataUnreadableMessage()
{
    return QStringLiteral("ファイルの読み込みに失敗しました。");
}

bool WriteSheetData(Session &session, Prompter &prompter)
{
    const QString path = SheetDataPath(session);
    ProfileFile ini;
    bool ok = loadForUpdate(ini, path);
    if (ok) {
        ini.writeInt(sectionTest, QStringLiteral("TestNO"), session.TestNo);
        for (int t = 1; t <= sheet::Tests; ++t) {
            QByteArray marks;
            for (int s = 1; s <= sheet::Subjects; ++s)
                marks += session.UntestedMark[t][s];
            ini.writeBytes(sectionUntested, sheetKey(t), marks);
        }
        for (int t = 1; t <= sheet::Tests; ++t)
            ini.writeBytes(sectionAttributes, sheetKey(t),
                           session.TestName[t] + ',' + session.TestLock[t]);
        ini.writeInt(sectionLevels, keyLevelCount, session.LevelCount);
        for (int i = 1; i <= session.LevelCount && i <= int(session.LevelBound.size()); ++i)
            ini.writeInt(sectionLevels, levelKey(i),
                         session.LevelBound[static_cast<size_t>(i - 1)]);
        QByteArray items;
        for (int i = 1; i <= DisplayItems; ++i)
            items += session.DisplayItem[i] ? TestedMark() : NotTestedMark();
        ini.writeBytes(sectionLevels, keyDisplayItems, items);
        ok = saveInFolder(ini, path);
    }
    if (!ok)
        prompter.message(QStringLiteral("ファイルの書き込みに失敗しました。"));
    return ok;
}
