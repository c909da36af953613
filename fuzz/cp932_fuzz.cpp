// Code page 932 both ways: decoded bytes encode back to bytes that decode the same, and
// any UTF-16 text either encodes to bytes that decode back or is refused.
#include "FuzzSupport.h"

#include "platform/Cp932.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    (void)cp932::toDisplay(bytes);
    if (const auto text = cp932::decode(bytes)) {
        const auto back = cp932::encode(*text);
        if (!back || cp932::decode(*back) != *text)
            std::abort();
    }
    const QString utf16(reinterpret_cast<const QChar *>(data), static_cast<qsizetype>(size / 2));
    if (const auto encoded = cp932::encode(utf16)) {
        if (!cp932::decode(*encoded))
            std::abort();
    }
    (void)cp932::fromDisplay(utf16);
    return 0;
}
