// The settings file: read once when the login dialog comes up, written at exit and
// after a password change. Existing files (often written by the Windows program) are
// updated in place so that keys and sections this program does not know survive.
#include "data/Settings.h"

#include "data/Helpers.h"
#include "data/Session.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

const QString sectionWindow = QStringLiteral("Window");
const QString sectionDirectory = QStringLiteral("Directory");
const QString sectionData = QStringLiteral("Data");
const QString sectionRoster = QStringLiteral("名簿");
const QString sectionEntry = QStringLiteral("入力");
const QString sectionTeacher = QStringLiteral("教師");
const QString sectionPrint = QStringLiteral("印刷");

const QString keyLeft = QStringLiteral("Left");
const QString keyTop = QStringLiteral("Top");
const QString keyHeight = QStringLiteral("Height");
const QString keyDirection = QStringLiteral("縦横");
const QString keyImportColumns = QStringLiteral("読込項目");

QString indexedKey(const char16_t *prefix, int index)
{
    return QString::fromUtf16(prefix) + QString::number(index);
}

// A folder written on Windows with a drive letter or as a network share cannot be
// reached from here; reading it relative to the program folder would quietly create
// a folder named "C:" there.
bool isForeignAbsolute(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return false;
#else
    static const QRegularExpression driveOrShare(QStringLiteral(R"(^([A-Za-z]:|\\\\))"));
    return driveOrShare.match(folder).hasMatch();
#endif
}

// Relative folders are written the way Windows installations write them, so a data
// folder carried between machines keeps working on both systems.
QString withBackslashes(const QString &relative)
{
    QString out = WithSlash(relative);
    out.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return out;
}

const QString keyDataDir = QStringLiteral("DataDir");
const QString keyBackDir = QStringLiteral("BackDir");

// A folder stored in bytes that are not code page 932 cannot be resolved: read as
// text it would name some other folder. It reads as the program folder for this run;
// its bytes stay in the file (see writeKeepingBytes).
QString readFolder(const ProfileFile &ini, const QString &key, const QString &fallback,
                   QStringList &unreadable)
{
    const auto raw = ini.value(sectionDirectory, key);
    if (!raw)
        return fallback;
    if (!cp932::decode(*raw)) {
        unreadable << key;
        return fallback;
    }
    return cp932::toDisplay(*raw);
}

void readWindowAndFolders(Session &session, const ProfileFile &ini, QStringList &unreadable)
{
    session.MainLeft = ini.readInt(sectionWindow, keyLeft, 0);
    session.MainTop = ini.readInt(sectionWindow, keyTop, 0);
    const QString programFolder = WithSlash(session.ProgramDir);
    session.DataDir = readFolder(ini, keyDataDir, programFolder, unreadable);
    session.BackDir = readFolder(ini, keyBackDir, programFolder, unreadable);
}

// Stored bytes that are not code page 932 stay as they are while the program did not
// change the value: read as text they hold U+FFFD, which would be written as "?".
void writeKeepingBytes(ProfileFile &ini, const QString &section, const QString &key,
                       const QString &value)
{
    if (const auto raw = ini.value(section, key); raw && !cp932::decode(*raw)) {
        if (cp932::toDisplay(*raw) == value || value.contains(QChar(QChar::ReplacementCharacter)))
            return;
    }
    ini.writeString(section, key, value);
}

void readDataSection(Session &session, const ProfileFile &ini)
{
    // The paths of a grade are built from the year and the year its students entered;
    // a year no year box gives (four digits at most) reads as "no year chosen" rather
    // than as a number that overflows in that arithmetic.
    const int year = ini.readInt(sectionData, QStringLiteral("EditYear"), -1);
    session.EditYear = (year >= 1 && year <= 9999) ? year : -1;
    // The grade is an 8-bit value as older versions kept it; a grade outside 1..3
    // would index past the class tables, so it falls back to the default.
    const auto grade =
        static_cast<std::uint8_t>(ini.readInt(sectionData, QStringLiteral("EditGrade"), 1));
    session.EditGrade = (grade >= 1 && grade <= 3) ? grade : std::uint8_t(1);
    for (int slot = 1; slot <= PasswordSlots; ++slot)
        session.PassWordCode[slot] = ini.readInt(sectionData, indexedKey(u"PassWord", slot), -1);
    for (int slot = 1; slot <= PasswordSlots; ++slot)
        session.UseGrade[slot] = ini.readInt(sectionData, indexedKey(u"UseGrade", slot), -1);
}

void readFormsAndPrinter(Session &session, const ProfileFile &ini)
{
    session.RosterLeft = ini.readInt(sectionRoster, keyLeft, -1);
    session.RosterTop = ini.readInt(sectionRoster, keyTop, -1);
    session.RosterHeight = ini.readInt(sectionRoster, keyHeight, -1);
    session.EntryLeft = ini.readInt(sectionEntry, keyLeft, -1);
    session.EntryTop = ini.readInt(sectionEntry, keyTop, -1);
    session.EntryHeight = ini.readInt(sectionEntry, keyHeight, -1);
    session.EntryDirection = ini.readBool(sectionEntry, keyDirection, true);
    session.TextImportColumns = ini.readString(sectionEntry, keyImportColumns, QString());
    session.TeacherLeft = ini.readInt(sectionTeacher, keyLeft, -1);
    session.TeacherTop = ini.readInt(sectionTeacher, keyTop, -1);
    session.TeacherHeight = ini.readInt(sectionTeacher, keyHeight, -1);
    session.PrinterName = ini.readString(sectionPrint, QStringLiteral("プリンタ名"), QString());
    session.PaperSize = ini.readInt(sectionPrint, QStringLiteral("用紙"), -1);
    session.PaperBin = ini.readInt(sectionPrint, QStringLiteral("カセット"), 7);
    session.PrintOrientation = ini.readString(sectionPrint, keyDirection, QString());
}

// An unreadable folder was read as the program folder; while it still is that, the
// stored bytes stay for whoever can read them.
void writeFolderKeepingBytes(ProfileFile &ini, const QString &key, const QString &folder,
                             const QString &programFolder)
{
    const auto raw = ini.value(sectionDirectory, key);
    if (raw && !cp932::decode(*raw) && folder == programFolder)
        return;
    writeKeepingBytes(ini, sectionDirectory, key, folder);
}

void writeAllKeys(const Session &session, ProfileFile &ini, const QString &dataDir,
                  const QString &backDir)
{
    ini.writeInt(sectionWindow, keyLeft, session.MainLeft);
    ini.writeInt(sectionWindow, keyTop, session.MainTop);
    writeFolderKeepingBytes(ini, keyDataDir, dataDir, StoredFolder(session, session.ProgramDir));
    writeFolderKeepingBytes(ini, keyBackDir, backDir, StoredFolder(session, session.ProgramDir));
    ini.writeInt(sectionData, QStringLiteral("EditYear"), session.EditYear);
    ini.writeInt(sectionData, QStringLiteral("EditGrade"), session.EditGrade);
    for (int slot = 1; slot <= PasswordSlots; ++slot)
        ini.writeInt(sectionData, indexedKey(u"PassWord", slot), session.PassWordCode[slot]);
    for (int slot = 1; slot <= PasswordSlots; ++slot)
        ini.writeInt(sectionData, indexedKey(u"UseGrade", slot), session.UseGrade[slot]);
    ini.writeInt(sectionRoster, keyLeft, session.RosterLeft);
    ini.writeInt(sectionRoster, keyTop, session.RosterTop);
    ini.writeInt(sectionRoster, keyHeight, session.RosterHeight);
    ini.writeInt(sectionEntry, keyLeft, session.EntryLeft);
    ini.writeInt(sectionEntry, keyTop, session.EntryTop);
    ini.writeInt(sectionEntry, keyHeight, session.EntryHeight);
    ini.writeBool(sectionEntry, keyDirection, session.EntryDirection);
    if (!session.TextImportColumns.isEmpty())
        ini.writeString(sectionEntry, keyImportColumns, session.TextImportColumns);
    ini.writeInt(sectionTeacher, keyLeft, session.TeacherLeft);
    ini.writeInt(sectionTeacher, keyTop, session.TeacherTop);
    ini.writeInt(sectionTeacher, keyHeight, session.TeacherHeight);
    writeKeepingBytes(ini, sectionPrint, QStringLiteral("プリンタ名"), session.PrinterName);
    ini.writeInt(sectionPrint, QStringLiteral("用紙"), session.PaperSize);
    ini.writeInt(sectionPrint, QStringLiteral("カセット"), session.PaperBin);
    writeKeepingBytes(ini, sectionPrint, keyDirection, session.PrintOrientation);
}

} // namespace

QString ProgramFolderFor(const QString &executableFolder, const QString &userFolder)
{
    if (!executableFolder.isEmpty() && QFileInfo(executableFolder).isWritable()) {
#ifdef Q_OS_WIN
        return WithSlash(executableFolder);
#else
        if (QFileInfo::exists(WithSlash(executableFolder) + QStringLiteral("karuten.ini")))
            return WithSlash(executableFolder);
#endif
    }
    QDir().mkpath(userFolder);
    return WithSlash(userFolder);
}

QString ProgramFolder()
{
    return ProgramFolderFor(QCoreApplication::applicationDirPath(),
                            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString UnreadableFolderMessage(const QString &settingsFile, const QStringList &keys)
{
    return QStringLiteral("設定ファイル %1 の %2 は読めない文字を含むため、"
                          "今回はプログラムのフォルダを使います。\n\n"
                          "環境設定でフォルダを選び直すまで、設定ファイルの値はそのまま残します。")
        .arg(QDir::toNativeSeparators(settingsFile), keys.join(QStringLiteral("、")));
}

QString SettingsFilePath(const Session &session)
{
    return WithSlash(session.ProgramDir) + QStringLiteral("karuten.ini");
}

QString ResolveFolder(const Session &session, const QString &stored)
{
    const QString programFolder = WithSlash(session.ProgramDir);
    if (stored.isEmpty() || isForeignAbsolute(stored))
        return programFolder;
    const QString folder = QDir(programFolder).absoluteFilePath(FromStoredFolder(stored));
    return WithSlash(QDir::cleanPath(folder));
}

QString StoredFolder(const Session &session, const QString &folder)
{
    const QString local = FromStoredFolder(folder);
    if (local.isEmpty() || isForeignAbsolute(folder))
        return folder;
    if (QDir::isRelativePath(local))
        return withBackslashes(local);
    const QString relative = QDir(WithSlash(session.ProgramDir)).relativeFilePath(local);
    if (relative.isEmpty() || relative == QLatin1String("."))
        return QString();
    // Qt gives an absolute path back where no relative one exists (another drive).
    if (QDir::isAbsolutePath(relative))
        return WithSlash(QDir::toNativeSeparators(QDir::cleanPath(local)));
    return withBackslashes(relative);
}

void ReadSettings(Session &session, Prompter &prompter)
{
    ProfileFile ini;
    // An unreadable file reads as an empty one: every key takes its default.
    ini.load(SettingsFilePath(session));
    QStringList unreadable;
    readWindowAndFolders(session, ini, unreadable);
    if (!unreadable.isEmpty())
        prompter.message(UnreadableFolderMessage(SettingsFilePath(session), unreadable));
    readDataSection(session, ini);
    readFormsAndPrinter(session, ini);
    session.DataPath = ResolveFolder(session, session.DataDir);
    session.BackPath = ResolveFolder(session, session.BackDir);
}

bool WriteSettings(Session &session, Prompter &prompter)
{
    if (session.TrialRun) {
        if (!session.TrialNoticeShown)
            prompter.message(
                QStringLiteral("試用中（--data）のため、設定ファイルには保存しません。\n\n"
                               "この変更は、今回の実行の間だけ有効です。"));
        session.TrialNoticeShown = true;
        return true;
    }
    const QString path = SettingsFilePath(session);
    ProfileFile ini;
    // A file that exists but cannot be read is left alone rather than replaced by
    // one that lacks whatever else it held.
    QString reason = QStringLiteral("今のファイルを読み込めないため、書き換えませんでした。");
    bool ok = ini.load(path);
    const QString dataDir = StoredFolder(session, session.DataDir);
    const QString backDir = StoredFolder(session, session.BackDir);
    if (ok) {
        writeAllKeys(session, ini, dataDir, backDir);
        ok = ini.save(path, &reason);
    }
    if (!ok) {
        prompter.message(atomicfile::failureMessage(
            QStringLiteral("Iniファイルの書き込みに失敗しました。"), path, reason));
        return false;
    }
    session.DataDir = dataDir;
    session.BackDir = backDir;
    return true;
}
