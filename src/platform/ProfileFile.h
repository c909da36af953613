// INI files read and written the way the Windows private-profile functions do it:
// sections and keys matched without regard to letter case, values as code page 932
// text, and a write that changes one key in place and keeps every other line.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>
#include <optional>

class ProfileFile
{
public:
    // Files larger than this are not settings files; reading one is refused.
    static constexpr qint64 MaxFileSize = 4 * 1024 * 1024;

    ProfileFile() = default;

    // A missing file is an empty profile (true); an unreadable or oversized one is an
    // error that leaves the profile empty.
    bool load(const QString &path, QString *error = nullptr);
    bool load(QIODevice &device, QString *error = nullptr);
    void setBytes(const QByteArray &bytes);
    QByteArray bytes() const;
    // Writes the whole file atomically.
    bool save(const QString &path, QString *error = nullptr) const;

    // Raw code page 932 bytes of a value, or nothing when the key is absent.
    std::optional<QByteArray> value(const QString &section, const QString &key) const;

    QByteArray readBytes(const QString &section, const QString &key,
                         const QByteArray &fallback) const;
    QString readString(const QString &section, const QString &key, const QString &fallback) const;
    // A decimal integer; anything else (or an absent key) gives `fallback`.
    int readInt(const QString &section, const QString &key, int fallback) const;
    bool readBool(const QString &section, const QString &key, bool fallback) const;

    // Values are written so that they read back exactly: one with blanks at an end,
    // or enclosed in a pair of quotes, is written inside quotes. A value holding a
    // line break cannot be stored: it is refused (false) and the file is unchanged.
    bool writeBytes(const QString &section, const QString &key, const QByteArray &value);
    static bool canHold(const QByteArray &value);
    // Characters that code page 932 lacks cannot be stored; callers check text typed
    // by a person before they get here.
    bool writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);

    bool hasSection(const QString &section) const;

private:
    enum class Kind { Other, Header, Key };
    struct Line
    {
        QByteArray text;   // without its line end
        QByteArray ending; // "\r\n", "\n" or "" for a last line without one
        // Decoded once when the line is read or written: lookups compare names only.
        Kind kind = Kind::Other;
        QString foldedName; // section or key name, case-folded
    };
    static Line makeLine(const QByteArray &text, const QByteArray &ending);
    qsizetype firstHeaderOf(const QString &foldedSection) const;
    struct Location
    {
        qsizetype sectionLine = -1; // header line of the section, -1 when absent
        qsizetype keyLine = -1;     // line of the key inside it, -1 when absent
        qsizetype lastLine = -1;    // last non-blank line of the section
    };

    Location locate(const QString &section, const QString &key) const;

    QList<Line> m_lines;
    // First header line of each section asked for (-1: none); forgotten when lines
    // are inserted.
    mutable QHash<QString, qsizetype> m_sections;
    mutable bool m_sectionsValid = false;
};
