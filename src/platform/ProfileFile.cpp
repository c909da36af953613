/*
 * Keeps an INI file as a list of lines, each with its own ending and, for headers and keys, a
 * decoded, case-folded name, so a write replaces or inserts one line and bytes() gives every other
 * line back byte for byte. Loading splits the bytes in setBytes and classifies each line through
 * makeLine. Reads go through locate, which finds the first header of a section through the cache
 * in firstHeaderOf, then the first matching key before the next header. Writes build their line
 * with makeLine too, and any insertion drops the cache, whose line indexes would shift.
 */
#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QFile>

namespace {

// Lines this class writes always end in CRLF, whatever the rest of the file uses.
const QByteArray crlf = QByteArrayLiteral("\r\n");

// Names are compared as decoded, case-folded text: folding the bytes would also fold
// the second bytes of double-byte characters, which may look like ASCII letters.
QString folded(const QString &name)
{
    return name.toCaseFolded();
}

bool isBlank(char c)
{
    // The same six bytes QByteArray::trimmed removes, so needsQuotes agrees with what value()
    // trims.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isQuote(char c)
{
    return c == '"' || c == '\'';
}

// What the reader would change: blanks it trims, or a pair of quotes it strips.
bool needsQuotes(const QByteArray &value)
{
    if (value.isEmpty())
        return false;
    if (isBlank(value.front()) || isBlank(value.back()))
        return true;
    // A value 'x' with its quotes would lose them to unquote, so it is written as "'x'" and reads
    // back as 'x'.
    return value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
}

QByteArray encodeName(const QString &name)
{
    // Characters code page 932 lacks become '?', so a write always has a name to store.
    return cp932::fromDisplay(name);
}

// Windows strips one pair of matching quotes around a value.
QByteArray unquote(const QByteArray &value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        // Only one outer pair, and only when both ends match: "a' stays as it is.
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

bool ProfileFile::load(const QString &path, QString *error)
{
    m_lines.clear();
    // A missing file leaves an empty profile and no error.
    if (!QFile::exists(path))
        return true;
    QByteArray data;
    if (!atomicfile::read(path, MaxFileSize, data, error))
        return false;
    setBytes(data);
    return true;
}

bool ProfileFile::load(QIODevice &device, QString *error)
{
    m_lines.clear();
    // One byte more than the limit is read, so a file of exactly MaxFileSize is accepted and a
    // longer one is detected.
    const QByteArray data = device.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("settings file is too large");
        return false;
    }
    setBytes(data);
    return true;
}

ProfileFile::Line ProfileFile::makeLine(const QByteArray &text, const QByteArray &ending)
{
    Line line;
    line.text = text;
    line.ending = ending;
    // Views: a large file is one allocation per line, not one per step.
    const QByteArrayView trimmed = QByteArrayView(text).trimmed();
    if (trimmed.startsWith('[')) {
        // A header without ']' takes the rest of the line as its name; text after ']' is ignored,
        // so "[Main] ;x" names "main".
        QByteArrayView name = trimmed.sliced(1);
        if (const qsizetype close = name.indexOf(']'); close >= 0)
            name.truncate(close);
        line.kind = Kind::Header;
        line.foldedName = cp932::toDisplay(name.trimmed()).toCaseFolded();
    } else if (!trimmed.isEmpty() && !trimmed.startsWith(';')) {
        if (const qsizetype eq = trimmed.indexOf('='); eq >= 0) {
            line.kind = Kind::Key;
            // toDisplay turns undecodable bytes into U+FFFD, so such a key still gets a name
            // rather than failing.
            line.foldedName = cp932::toDisplay(trimmed.first(eq).trimmed()).toCaseFolded();
        }
    }
    return line;
}

void ProfileFile::setBytes(const QByteArray &bytes)
{
    m_lines.clear();
    // One line per '\n', plus a last line that has none.
    m_lines.reserve(bytes.count('\n') + 1);
    m_sectionsValid = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            // A last line without a newline keeps an empty ending, so bytes() writes it back
            // without adding one.
            m_lines.append(makeLine(bytes.mid(start), QByteArray()));
            start = bytes.size();
        } else {
            // The end > start test keeps an empty line from looking at the byte before it;
            // "a\r\nb" gives "a" with CRLF and "b" with no ending.
            const bool cr = end > start && bytes[end - 1] == '\r';
            m_lines.append(makeLine(bytes.mid(start, end - start - (cr ? 1 : 0)),
                                    cr ? crlf : QByteArrayLiteral("\n")));
            start = end + 1;
        }
    }
}

QByteArray ProfileFile::bytes() const
{
    QByteArray out;
    for (const Line &line : m_lines)
        out += line.text + line.ending;
    return out;
}

bool ProfileFile::save(const QString &path, QString *error) const
{
    return atomicfile::write(path, bytes(), error);
}

qsizetype ProfileFile::firstHeaderOf(const QString &foldedSection) const
{
    // The cache is cleared lazily, at the first lookup after it was invalidated.
    if (!m_sectionsValid) {
        m_sections.clear();
        m_sectionsValid = true;
    }
    // Files hold many sections, but the program asks for few of them, many times over:
    // each name is searched for once and remembered until lines are inserted.
    if (const auto known = m_sections.constFind(foldedSection); known != m_sections.cend())
        return *known;
    qsizetype found = -1;
    // The loop stops at the first match, so only the first header of a repeated section is used.
    for (qsizetype i = 0; i < m_lines.size() && found < 0; ++i)
        if (m_lines[i].kind == Kind::Header && m_lines[i].foldedName == foldedSection)
            found = i;
    // Absence (-1) is cached too, until the next insertion.
    m_sections.insert(foldedSection, found);
    return found;
}

ProfileFile::Location ProfileFile::locate(const QString &section, const QString &key) const
{
    Location found;
    found.sectionLine = firstHeaderOf(folded(section));
    if (found.sectionLine < 0)
        return found;
    // Starting at the header places a key of an empty section right after its header.
    found.lastLine = found.sectionLine;
    const QString foldedKey = folded(key);
    // Keys of a repeated section further down are not seen.
    for (qsizetype i = found.sectionLine + 1; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Header)
            break;
        // Blank lines do not move lastLine, so a new key goes after the last key or comment and
        // before the blank lines that separate sections.
        if (line.kind == Kind::Other && line.text.trimmed().isEmpty())
            continue;
        found.lastLine = i;
        // The first matching key wins; later duplicates are ignored by reads and writes alike.
        if (found.keyLine < 0 && line.kind == Kind::Key && line.foldedName == foldedKey)
            found.keyLine = i;
    }
    return found;
}

std::optional<QByteArray> ProfileFile::value(const QString &section, const QString &key) const
{
    const Location at = locate(section, key);
    if (at.keyLine < 0)
        return std::nullopt;
    const QByteArray trimmed = m_lines[at.keyLine].text.trimmed();
    // For example, the line   Name = "a b"   gives "a b" after trimming, then a b after unquoting;
    // a Key line always contains '='.
    return unquote(trimmed.mid(trimmed.indexOf('=') + 1).trimmed());
}

bool ProfileFile::hasSection(const QString &section) const
{
    return locate(section, QString()).sectionLine >= 0;
}

QByteArray ProfileFile::readBytes(const QString &section, const QString &key,
                                  const QByteArray &fallback) const
{
    return value(section, key).value_or(fallback);
}

QString ProfileFile::readString(const QString &section, const QString &key,
                                const QString &fallback) const
{
    const auto raw = value(section, key);
    return raw ? cp932::toDisplay(*raw) : fallback;
}

int ProfileFile::readInt(const QString &section, const QString &key, int fallback) const
{
    const auto raw = value(section, key);
    if (!raw)
        return fallback;
    bool ok = false;
    // Trailing text or overflow makes ok false, which gives the fallback.
    const int number = raw->toInt(&ok, 10);
    return ok ? number : fallback;
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    // Any non-zero integer is true; a value that is not a number gives the fallback.
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

bool ProfileFile::canHold(const QByteArray &value)
{
    return !value.contains('\n') && !value.contains('\r');
}

bool ProfileFile::writeBytes(const QString &section, const QString &key, const QByteArray &value)
{
    if (!canHold(value))
        return false;
    // For example, " a" is stored as "\" a\"", so its leading blank survives the reader's trim.
    const QByteArray stored = needsQuotes(value) ? '"' + value + '"' : value;
    const Line keyLine = makeLine(encodeName(key) + '=' + stored, crlf);
    const Location at = locate(section, key);
    if (at.keyLine >= 0) {
        // A replacement keeps every line index, so the section cache stays valid.
        m_lines[at.keyLine] = keyLine;
        return true;
    }
    // Without this, the inserted line would join the unterminated last line.
    if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
        m_lines.last().ending = crlf;
    // Insertion shifts line indexes, so the cached header lines are dropped.
    m_sectionsValid = false;
    if (at.sectionLine >= 0) {
        m_lines.insert(at.lastLine + 1, keyLine);
        return true;
    }
    // A section that does not exist yet is appended at the end of the file with its key.
    m_lines.append(makeLine('[' + encodeName(section) + ']', crlf));
    m_lines.append(keyLine);
    return true;
}

bool ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Characters code page 932 lacks become '?' here, not an error.
    return writeBytes(section, key, cp932::fromDisplay(value));
}

void ProfileFile::writeInt(const QString &section, const QString &key, int value)
{
    // The result is ignored: decimal digits never hold a line break.
    writeBytes(section, key, QByteArray::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeInt(section, key, value ? 1 : 0);
}
