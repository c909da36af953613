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

#include <vector>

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

// Converts all of `in`; returns the offset of the first byte that could not be
// converted, or -1 on success.
qsizetype convert(const IconvHandle &handle, QByteArrayView in, QByteArray &out)
{
    if (!handle.valid())
        return 0;
    iconv(handle.get(), nullptr, nullptr, nullptr, nullptr);
    out.clear();
    std::vector<char> buffer(static_cast<size_t>(in.size()) * 4 + 16);
    char *inPtr = const_cast<char *>(in.data());
    size_t inLeft = static_cast<size_t>(in.size());
    while (inLeft > 0) {
        char *outPtr = buffer.data();
        size_t outLeft = buffer.size();
        size_t rc = iconv(handle.get(), &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<qsizetype>(buffer.size() - outLeft));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG)
            return in.size() - static_cast<qsizetype>(inLeft);
    }
    return -1;
}

const IconvHandle &decoder()
{
    static const IconvHandle handle("UTF-8", "CP932");
    return handle;
}

const IconvHandle &encoder()
{
    static const IconvHandle handle("CP932", "UTF-8");
    return handle;
}

} // namespace

std::optional<QString> decode(QByteArrayView bytes, QString *error)
{
    QByteArray utf8;
    const qsizetype bad = convert(decoder(), bytes, utf8);
    if (bad >= 0) {
        if (error)
            *error = QStringLiteral("シフトJISとして読めないバイトがあります（%1バイト目）。")
                         .arg(bad + 1);
        return std::nullopt;
    }
    return QString::fromUtf8(utf8);
}

std::optional<QByteArray> encode(QStringView text, QString *error)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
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

std::optional<QString> decode(QByteArrayView bytes, QString *error)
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

std::optional<QByteArray> encode(QStringView text, QString *error)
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
