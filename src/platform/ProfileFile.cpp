#include "platform/ProfileFile.h"

#include "platform/AtomicFile.h"
#include "platform/Cp932.h"

#include <QBuffer>
#include <QFile>

namespace {

const QByteArray crlf = QByteArrayLiteral("\r\n");

bool isSectionHeader(const QByteArray &trimmed)
{
    return trimmed.startsWith('[');
}

// The name between "[" and "]" (or the rest of the line when "]" is missing).
QString sectionName(const QByteArray &trimmed)
{
    QByteArray name = trimmed.mid(1);
    const qsizetype close = name.indexOf(']');
    if (close >= 0)
        name.truncate(close);
    return cp932::toDisplay(name.trimmed());
}

// Names are compared as decoded text: folding the bytes would also fold the
// second bytes of double-byte characters, which may look like ASCII letters.
bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray encodeName(const QString &name)
{
    return cp932::fromDisplay(name);
}

// Windows strips one pair of matching quotes around a value.
QByteArray unquote(const QByteArray &value)
{
    if (value.size() >= 2) {
        const char first = value.front();
        if ((first == '"' || first == '\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

bool ProfileFile::load(const QString &path, QString *error)
{
    m_lines.clear();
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
    const QByteArray data = device.read(MaxFileSize + 1);
    if (data.size() > MaxFileSize) {
        if (error)
            *error = QStringLiteral("settings file is too large");
        return false;
    }
    setBytes(data);
    return true;
}

void ProfileFile::setBytes(const QByteArray &bytes)
{
    m_lines.clear();
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.text = bytes.mid(start);
            start = bytes.size();
        } else {
            const bool cr = end > start && bytes[end - 1] == '\r';
            line.text = bytes.mid(start, end - start - (cr ? 1 : 0));
            line.ending = cr ? crlf : QByteArrayLiteral("\n");
            start = end + 1;
        }
        m_lines.append(line);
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

ProfileFile::Location ProfileFile::locate(const QString &section, const QString &key) const
{
    Location found;
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QByteArray trimmed = m_lines[i].text.trimmed();
        if (isSectionHeader(trimmed)) {
            if (inside)
                break; // keys of a repeated section further down are not seen
            if (sameName(sectionName(trimmed), section)) {
                inside = true;
                found.sectionLine = i;
                found.lastLine = i;
            }
            continue;
        }
        if (!inside || trimmed.isEmpty())
            continue;
        found.lastLine = i;
        if (found.keyLine >= 0 || trimmed.startsWith(';'))
            continue;
        const qsizetype eq = trimmed.indexOf('=');
        if (eq < 0)
            continue;
        if (sameName(cp932::toDisplay(trimmed.left(eq).trimmed()), key))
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
    const int number = raw->toInt(&ok, 10);
    return ok ? number : fallback;
}

bool ProfileFile::readBool(const QString &section, const QString &key, bool fallback) const
{
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

void ProfileFile::writeBytes(const QString &section, const QString &key, const QByteArray &value)
{
    const Line keyLine{encodeName(key) + '=' + value, crlf};
    const Location at = locate(section, key);
    if (at.keyLine >= 0) {
        m_lines[at.keyLine].text = keyLine.text;
        return;
    }
    if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
        m_lines.last().ending = crlf;
    if (at.sectionLine >= 0) {
        m_lines.insert(at.lastLine + 1, keyLine);
        return;
    }
    m_lines.append(Line{'[' + encodeName(section) + ']', crlf});
    m_lines.append(keyLine);
}

void ProfileFile::writeString(const QString &section, const QString &key, const QString &value)
{
    writeBytes(section, key, cp932::fromDisplay(value));
}

void ProfileFile::writeInt(const QString &section, const QString &key, int value)
{
    writeBytes(section, key, QByteArray::number(value));
}

void ProfileFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeInt(section, key, value ? 1 : 0);
}
