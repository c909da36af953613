// Scores as comma-separated text, for spreadsheets and the school's other tools: the
// export of chosen columns and classes of the current test from memory, in code page
// 932 or in UTF-8 with a byte-order mark (which Excel opens as UTF-8). The import of
// such files is in TextImport.h.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>
#include <vector>

struct Session;
class Prompter;

namespace textexchange {

// Items of the export, in the order of their fields on a line.
enum Item { Number = 1, Sex, Name, Kana, FirstSubject, LastSubject = FirstSubject + 8 };
constexpr int ItemCount = LastSubject;

struct ExportChoice
{
    std::array<bool, ItemCount + 1> items{}; // index 1..ItemCount
    QString boyText = QStringLiteral("男");
    QString girlText = QStringLiteral("女");
    std::vector<bool> classes; // index 1..ClassCount; index 0 unused
    enum class Encoding { Cp932, Utf8WithBom } encoding = Encoding::Cp932;
    // "欠" for an absence; otherwise an empty field, which a reading program (this one
    // included) takes for a score not entered.
    bool absentAsMark = false;
};

// The export dialog's last encoding and "欠席を「欠」で書く", kept in the settings file.
struct ExportPreference
{
    bool utf8 = false;
    std::optional<bool> absentAsMark; // nothing before the first export
};
ExportPreference readExportPreference(const Session &session);
// Writes the choice into the settings file at once (keeping everything else in it); a
// trial run, which never writes that file, keeps it for the run only. A failed write
// is shown.
bool rememberExportPreference(const Session &session, Prompter &prompter,
                              const ExportPreference &preference);
// Whether "欠席を「欠」で書く" starts ticked: as last chosen, else on for UTF-8 only
// (readers of Shift_JIS files may expect the empty field).
bool absentAsMarkByDefault(const ExportPreference &preference, ExportChoice::Encoding encoding);

// The export lines, CR LF after each. Fails (with `error`) when a sex text has a
// character code page 932 cannot hold.
bool exportText(const Session &session, const ExportChoice &choice, QByteArray &out,
                QString *error = nullptr);

// Asks for the file, proposing "<test name>.txt" in the grade folder, and writes it.
// Nothing happens when no item or no class is chosen, or the teacher cancels.
bool exportToFile(const Session &session, Prompter &prompter, const ExportChoice &choice);

QString exportFilter();
QString importFilter();

} // namespace textexchange
