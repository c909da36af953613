/*
 * Builds the comma-separated export of the current test and remembers the export dialog's choices.
 * exportText walks the ticked classes slot by slot and asks lineOf for each line; exportToFile
 * checks that something is ticked, builds the bytes, asks for a path and writes the file
 * atomically. The encoding and absence-mark choices are read from and written to the settings
 * file, or kept in a static for a trial run or a session without a program folder.
 */
#include "scores/TextExchange.h"

#include "calc/Statistics.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/ProfileFile.h"
#include "platform/Prompter.h"
#include "scores/ScoreCells.h"

#include <QFileInfo>
#include <algorithm>

namespace textexchange {

namespace {

// Blanks and control characters at both ends go, as the exchanged files expect; a
// full-width blank belongs to the text.
QByteArrayView trimmedBytes(QByteArrayView bytes)
{
    // Bytes are compared as unsigned, so multi-byte code page 932 characters, whose bytes are all
    // above 0x20, never count as blanks.
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && quint8(bytes[begin]) <= 0x20)
        ++begin;
    while (end > begin && quint8(bytes[end - 1]) <= 0x20)
        --end;
    return bytes.sliced(begin, end - begin);
}

QByteArray lineOf(const Session &session, const ExportChoice &choice, int slot,
                  const QByteArray &boy, const QByteArray &girl)
{
    // The slot indexes Students directly; exportText keeps it within 1..MaxSlots.
    const StudentRecord &student = session.Students[static_cast<size_t>(slot)];
    QList<QByteArray> fields;
    if (choice.items[Number])
        fields.append(QByteArray::number(student.ClassNo[session.EditGrade]));
    // A slot with no scores in the current test gets at most its number, the line the import
    // passes over as an empty slot.
    if (HasNoScoresInCurrentTest(session, slot))
        return fields.join(',');
    if (choice.items[Sex]) {
        const int sex = student.Sex;
        // Codes 0 and 10 write the boy text, 1 and 11 the girl text; any other code writes an
        // empty field, so the field count of the line stays the same.
        fields.append(sex == 0 || sex == 10 ? boy : sex == 1 || sex == 11 ? girl : QByteArray());
    }
    if (choice.items[Name])
        fields.append(student.inUse() ? trimmedBytes(student.Name.toByteArray()).toByteArray()
                                      : QByteArray());
    if (choice.items[Kana])
        fields.append(student.inUse() ? trimmedBytes(student.Kana.toByteArray()).toByteArray()
                                      : QByteArray());
    // TestNo is clamped to 1..Tests, so an out-of-range current test still reads a row of Score.
    const auto &scores =
        student.Score[static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests))];
    for (int subject = 1; subject <= sheet::Subjects; ++subject) {
        if (!choice.items[FirstSubject + subject - 1])
            continue;
        const int score = scores[static_cast<size_t>(subject)];
        // Absent with absentAsMark writes "欠"; any other negative score writes an empty field; 85
        // writes "85".
        if (score == sheet::Absent && choice.absentAsMark)
            fields.append(cp932::bytesOf("欠"));
        else
            fields.append(score < 0 ? QByteArray() : QByteArray::number(score));
    }
    return fields.join(',');
}

bool anyTicked(const ExportChoice &choice)
{
    // Both an item and a class must be ticked; index 0 of classes is never looked at.
    bool item = false;
    for (int i = 1; i <= ItemCount; ++i)
        item = item || choice.items[i];
    bool schoolClass = false;
    for (size_t c = 1; c < choice.classes.size(); ++c)
        schoolClass = schoolClass || choice.classes[c];
    return item && schoolClass;
}

} // namespace

bool exportText(const Session &session, const ExportChoice &choice, QByteArray &out, QString *error)
{
    out.clear();
    const auto boy = cp932::encode(choice.boyText, error);
    const auto girl = cp932::encode(choice.girlText, error);
    // Both sex texts are encoded before any line is built, so a failure returns false with `out`
    // empty.
    if (!boy || !girl)
        return false;
    const int classMax = session.ClassMax;
    const int classes = session.ClassCount[session.EditGrade];
    // Classes run up to the edited grade's ClassCount and never past the end of the classes
    // vector.
    for (int c = 1; c <= classes && c < int(choice.classes.size()); ++c) {
        if (!choice.classes[static_cast<size_t>(c)])
            continue;
        for (int position = 1; position <= classMax; ++position) {
            // Each class owns ClassMax consecutive slots: with ClassMax 40, class 3 position 5 is
            // slot 85; past MaxSlots the class stops.
            const int slot = (c - 1) * classMax + position;
            if (slot > sheet::MaxSlots)
                break;
            out += lineOf(session, choice, slot, *boy, *girl);
            // Every line, the last included, ends in CR LF.
            out += "\r\n";
        }
    }
    // The whole text, sex texts and "欠" included, is built in code page 932 and then converted at
    // once, with the three-byte mark in front.
    if (choice.encoding == ExportChoice::Encoding::Utf8WithBom)
        out = QByteArray("\xEF\xBB\xBF") + cp932::toDisplay(out).toUtf8();
    return true;
}

namespace {

const QString EntrySection = QStringLiteral("入力");
const QString Utf8Key = QStringLiteral("書込UTF8");
const QString AbsentKey = QStringLiteral("書込欠席");

// A trial run's choice, and the choice of a session without a program folder (tests).
std::optional<ExportPreference> &preferenceOfThisRun()
{
    // A function-local static: one remembered choice per process.
    static std::optional<ExportPreference> preference;
    return preference;
}

bool settingsFileWritable(const Session &session)
{
    // The settings file is used only outside a trial run and when ProgramDir is set.
    return !session.TrialRun && !session.ProgramDir.isEmpty();
}

} // namespace

ExportPreference readExportPreference(const Session &session)
{
    // With nothing remembered yet the defaults of ExportPreference come back.
    if (!settingsFileWritable(session))
        return preferenceOfThisRun().value_or(ExportPreference{});
    ProfileFile ini;
    ini.load(SettingsFilePath(session));
    ExportPreference preference;
    preference.utf8 = ini.readBool(EntrySection, Utf8Key, false);
    const int absent = ini.readInt(EntrySection, AbsentKey, -1);
    // The default -1 marks a missing key; only 0 or 1 set absentAsMark, any other value leaves it
    // empty so the default follows the encoding.
    if (absent == 0 || absent == 1)
        preference.absentAsMark = absent == 1;
    return preference;
}

bool rememberExportPreference(const Session &session, Prompter &prompter,
                              const ExportPreference &preference)
{
    if (!settingsFileWritable(session)) {
        preferenceOfThisRun() = preference;
        return true;
    }
    const QString path = SettingsFilePath(session);
    ProfileFile ini;
    // A settings file that cannot be read is left alone, as at the exit.
    bool ok = ini.load(path);
    if (ok) {
        ini.writeBool(EntrySection, Utf8Key, preference.utf8);
        // An absentAsMark still unset is stored as 0.
        ini.writeInt(EntrySection, AbsentKey, preference.absentAsMark.value_or(false) ? 1 : 0);
        ok = ini.save(path);
    }
    if (!ok)
        prompter.message(QStringLiteral("Iniファイルの書き込みに失敗しました。"));
    return ok;
}

bool absentAsMarkByDefault(const ExportPreference &preference, ExportChoice::Encoding encoding)
{
    // A stored choice wins; without one, UTF-8 gives true and code page 932 false.
    return preference.absentAsMark.value_or(encoding == ExportChoice::Encoding::Utf8WithBom);
}

QString exportFilter()
{
    return QStringLiteral("テキストファイル(*.txt,*prn) (*.txt *.prn);;すべてのファイル(*.*) (*)");
}

QString importFilter()
{
    return QStringLiteral(
        "テキストファイル(*.txt,*.prn,*.csv) (*.txt *.prn *.csv);;全てのファイル(*.*) (*)");
}

bool exportToFile(const Session &session, Prompter &prompter, const ExportChoice &choice)
{
    // Returns false with no message and no file.
    if (!anyTicked(choice))
        return false;
    QByteArray bytes;
    // No error text is asked for: the sex texts are the only thing that can fail, so the message
    // names them.
    if (!exportText(session, choice, bytes)) {
        prompter.message(QStringLiteral("性別の文字に、書き込めない文字があります。"));
        return false;
    }
    const QString folder =
        session.DataPath +
        QStringLiteral("%1年/%2年/").arg(session.EditYear).arg(session.EditGrade);
    // The proposed name uses the same clamped test number as lineOf.
    const QString proposed =
        folder +
        cp932::toDisplay(
            session.TestName[static_cast<size_t>(std::clamp(session.TestNo, 1, sheet::Tests))]) +
        QStringLiteral(".txt");
    QString path =
        prompter.chooseSaveFile(QStringLiteral("テキスト書き込み"), proposed, exportFilter());
    if (path.isEmpty())
        return false;
    // A name without a suffix gets ".txt"; any other suffix is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    QString reason;
    // The reason from the atomic write goes into the message shown with the path.
    if (!atomicfile::write(path, bytes, &reason)) {
        prompter.message(atomicfile::failureMessage(
            QStringLiteral("ファイルの書き込みに失敗しました。"), path, reason));
        return false;
    }
    return true;
}

} // namespace textexchange
