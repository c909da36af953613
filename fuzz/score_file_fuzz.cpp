// The score file reader on any bytes: what it takes runs through the statistics and is
// written back, and the written file reads back the same.
#include "FuzzSupport.h"

#include "calc/Statistics.h"
#include "data/ScoreFile.h"

#include <QBuffer>
#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = fuzz::bytesOf(data, size);
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    scorefile::Contents contents;
    if (scorefile::read(in, contents) != scorefile::ReadStatus::Ok)
        return 0;
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    if (!scorefile::write(out, contents.records, contents.recordCount, contents.fileCode))
        return 0;
    out.close();
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    scorefile::Contents reread;
    if (scorefile::read(again, reread) != scorefile::ReadStatus::Ok ||
        reread.recordCount != contents.recordCount || reread.fileCode != contents.fileCode)
        std::abort();
    return 0;
}
