// INI files on any bytes: lookups, and a value written with the bytes of the input
// reads back exactly.
#include "FuzzSupport.h"

#include "platform/ProfileFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    ProfileFile ini;
    ini.setBytes(bytes);
    if (ini.bytes() != bytes)
        std::abort(); // a file read and not changed is written back as it was
    const QString section = QStringLiteral("Data");
    const QString key = QStringLiteral("Value");
    (void)ini.readInt(section, key, 0);
    const QByteArray value = bytes.left(64);
    if (ini.writeBytes(section, key, value)) {
        ProfileFile reread;
        reread.setBytes(ini.bytes());
        if (reread.value(section, key) != value)
            std::abort();
    }
    return 0;
}
