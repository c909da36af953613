// The platform's own converter does the work: glibc iconv "CP932" on Linux and
// code page 932 of the Win32 API on Windows. Both follow the Windows mapping,
// which Qt's ICU-backed named codecs do not (they swap control bytes).
#include "platform/Cp932.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <iconv.h>
#endif

#include <QSysInfo>

#include <algorithm>

namespace cp932 {

#ifndef _WIN32
namespace {

// One conversion descriptor per direction, opened once and reset before each use.
class IconvHandle
{
public:
    IconvHandle(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle()
    {
        if (valid())
            iconv_close(m_cd);
    }
    IconvHandle(const IconvHandle &) = delete;
    IconvHandle &operator=(const IconvHandle &) = delete;
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// Converts all of `in` into `out`, a QByteArray or a QString that starts at the size
// the result most likely has and grows if it needs more. Returns the offset of the
// first byte that could not be converted, or -1 on success.
template <class Text> qsizetype convert(const IconvHandle &handle, QByteArrayView in, Text &out)
{
    if (!handle.valid())
        return 0;
    constexpr size_t unit = sizeof(typename Text::value_type);
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = static_cast<size_t>(in.size());
    size_t written = 0;
    while (inLeft > 0) {
        char *outPtr = reinterpret_cast<char *>(out.data()) + written;
        size_t outLeft = static_cast<size_t>(out.size()) * unit - written;
        const size_t rc = iconv(handle.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        written = static_cast<size_t>(outPtr - reinterpret_cast<char *>(out.data()));
        if (rc != static_cast<size_t>(-1))
            continue;
        if (errno != E2BIG)
            return in.size() - static_cast<qsizetype>(inLeft);
        out.resize(out.size() * 2 + 16);
    }
    if (written == 0)
        out = Text();
    else
        out.resize(static_cast<qsizetype>(written / unit));
    return -1;
}

// Straight to QString's own UTF-16, in this machine's byte order: no UTF-8 between.
const IconvHandle &decoder()
{
    static const IconvHandle handle(
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE", "CP932");
    return handle;
}

const IconvHandle &encoder()
{
    static const IconvHandle handle("CP932", "UTF-8");
    return handle;
}

} // namespace

static std::optional<QString> platformDecode(QByteArrayView bytes, QString *error)
{
    // A character of code page 932, one byte or two, is one UTF-16 unit.
    QString text(bytes.size(), Qt::Uninitialized);
    const qsizetype bad = convert(decoder(), bytes, text);
    if (bad >= 0) {
        if (error)
            *error = QStringLiteral("シフトJISとして読めないバイトがあります（%1バイト目）。")
                         .arg(bad + 1);
        return std::nullopt;
    }
    return text;
}

static std::optional<QByteArray> platformEncode(QStringView text, QString *error)
{
    const QByteArray utf8 = text.toUtf8();
    // No character takes more bytes in code page 932 than in UTF-8.
    QByteArray out(utf8.size(), Qt::Uninitialized);
    const qsizetype bad = convert(encoder(), utf8, out);
    if (bad >= 0) {
        if (error) {
            const QString rest = QString::fromUtf8(utf8.mid(bad));
            const qsizetype width = !rest.isEmpty() && rest.front().isHighSurrogate() ? 2 : 1;
            *error =
                QStringLiteral("シフトJISで書けない文字があります（%1）。").arg(rest.left(width));
        }
        return std::nullopt;
    }
    return out;
}

#else

static std::optional<QString> platformDecode(QByteArrayView bytes, QString *error)
{
    if (bytes.isEmpty())
        return QString();
    const int size = static_cast<int>(bytes.size());
    const int wide = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (wide <= 0) {
        if (error)
            *error = QStringLiteral("シフトJISとして読めないバイトがあります。");
        return std::nullopt;
    }
    std::wstring buffer(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), size, buffer.data(), wide);
    return QString::fromWCharArray(buffer.data(), wide);
}

static std::optional<QByteArray> platformEncode(QStringView text, QString *error)
{
    if (text.isEmpty())
        return QByteArray();
    const std::wstring wide = text.toString().toStdWString();
    BOOL usedDefault = FALSE;
    const int size =
        WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                            nullptr, 0, nullptr, &usedDefault);
    QByteArray out(size, '\0');
    WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                        out.data(), size, nullptr, &usedDefault);
    if (size <= 0 || usedDefault) {
        if (error)
            *error = QStringLiteral("シフトJISで書けない文字があります。");
        return std::nullopt;
    }
    return out;
}

#endif

std::optional<QString> decode(QByteArrayView bytes, QString *error)
{
    // Plain ASCII is the same in code page 932 (0x5C and 0x7E included), and most
    // names and numbers in the files are ASCII: they need no trip through the converter.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) == 0; }))
        return QString::fromLatin1(bytes);
    return platformDecode(bytes, error);
}

namespace {

// Characters that Japanese input gives differently on Linux (JIS mapping) and on
// Windows (code page 932 mapping), each with the code page 932 character a Japanese
// user means by it. Both platforms' converters otherwise disagree about them.
struct Substitute
{
    char16_t typed;
    char16_t meant;
};
constexpr Substitute substitutes[] = {
    {u'\u301C', u'\uFF5E'}, // WAVE DASH -> FULLWIDTH TILDE (0x8160)
    {u'\u2016', u'\u2225'}, // DOUBLE VERTICAL LINE -> PARALLEL TO (0x8161)
    {u'\u2212', u'\uFF0D'}, // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (0x817C)
    {u'\u00A2', u'\uFFE0'}, // CENT SIGN -> FULLWIDTH CENT SIGN (0x8191)
    {u'\u00A3', u'\uFFE1'}, // POUND SIGN -> FULLWIDTH POUND SIGN (0x8192)
    {u'\u00AC', u'\uFFE2'}, // NOT SIGN -> FULLWIDTH NOT SIGN (0x81CA)
    {u'\u2014', u'\u2015'}, // EM DASH -> HORIZONTAL BAR (0x815C)
    {u'\u00A5', u'\\'},     // YEN SIGN -> 0x5C, which Japanese Windows shows as a yen
    {u'\u203E', u'~'},      // OVERLINE -> 0x7E
};

QString withMeantCharacters(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out)
        for (const Substitute &s : substitutes)
            if (c.unicode() == s.typed)
                c = QChar(s.meant);
    return out;
}

// The position of the first UTF-16 unit that is a lone
// surrogate (one without its partner), or -1.
qsizetype loneSurrogateAt(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

QString unencodableMessage(const QString &character)
{
    return QStringLiteral("シフトJISで書けない文字があります（%1）。").arg(character);
}

QString codePointName(QChar c)
{
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// A converter may quietly give a near character for one it lacks; only a character
// that decodes back to itself is written.
std::optional<QByteArray> encodeExactly(QStringView text)
{
    auto bytes = platformEncode(text, nullptr);
    if (!bytes)
        return std::nullopt;
    const auto back = decode(*bytes);
    if (!back || *back != text)
        return std::nullopt;
    return bytes;
}

QString firstUnencodable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!encodeExactly(text.sliced(i, width)))
            return text.sliced(i, width).toString();
        i += width - 1;
    }
    return QString();
}

} // namespace

std::optional<QByteArray> encode(QStringView text, QString *error)
{
    if (const qsizetype lone = loneSurrogateAt(text); lone >= 0) {
        if (error)
            *error = unencodableMessage(codePointName(text[lone]));
        return std::nullopt;
    }
    const QString meant = withMeantCharacters(text);
    if (auto bytes = encodeExactly(meant))
        return bytes;
    if (error)
        *error = unencodableMessage(firstUnencodable(meant));
    return std::nullopt;
}

QString toDisplay(QByteArrayView bytes)
{
    if (auto text = decode(bytes))
        return *text;
    // Decode what can be decoded: lead and trail bytes one character at a time.
    QString out;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        const qsizetype width = doubleByte && i + 1 < bytes.size() ? 2 : 1;
        if (auto piece = decode(bytes.sliced(i, width)))
            out += *piece;
        else
            out += QChar(QChar::ReplacementCharacter);
        i += width;
    }
    return out;
}

QByteArray fromDisplay(QStringView text)
{
    if (auto bytes = encode(text))
        return *bytes;
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype width = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (auto piece = encode(text.sliced(i, width)))
            out += *piece;
        else
            out += '?';
        i += width - 1;
    }
    return out;
}

QByteArray bytesOf(const char *utf8)
{
    return fromDisplay(QString::fromUtf8(utf8));
}

} // namespace cp932
