// The byte layout of the score file: 350-byte records with big-endian integers and
// a short owner trailer. Files come from schools' disks and backups, so the reader
// checks the whole shape before anything reaches the sheet.
#include "data/ScoreFile.h"
#include "platform/AtomicFile.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <charconv>

namespace scorefile {
namespace {

constexpr int SexOffset = 0;
constexpr int ClassNoOffset = 1;
constexpr int NameOffset = 7;
constexpr int NameSize = 20;
constexpr int KanaOffset = 27;
constexpr int KanaSize = 40;
constexpr int ScoreOffset = 67;
constexpr int FillerOffset = 337;
constexpr char Filler = '\xFF';

int scoreOffset(int test, int subject)
{
    return ScoreOffset + 18 * (test - 1) + 2 * (subject - 1);
}

void putInt16(char *at, std::int16_t value)
{
    qToBigEndian(value, at);
}

std::int16_t int16At(const char *at)
{
    return qFromBigEndian<std::int16_t>(at);
}

} // namespace

QByteArray encodeRecord(const StudentRecord &record)
{
    QByteArray bytes(RecordSize, Filler);
    char *out = bytes.data();
    out[SexOffset] = static_cast<char>(record.Sex);
    for (int grade = 1; grade <= 3; ++grade)
        putInt16(out + ClassNoOffset + 2 * (grade - 1), record.ClassNo[grade]);
    // All stored bytes, whatever the length byte says: a record read and written
    // back stays byte for byte what it was.
    std::memcpy(out + NameOffset, record.Name.bytes.data(), NameSize);
    std::memcpy(out + KanaOffset, record.Kana.bytes.data(), KanaSize);
    for (int test = 1; test <= sheet::Tests; ++test)
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            putInt16(out + scoreOffset(test, subject), record.Score[test][subject]);
    return bytes;
}

StudentRecord decodeRecord(QByteArrayView bytes)
{
    // A short block is completed from an empty record, so missing scores read as
    // "nothing entered" rather than as stray values.
    QByteArray completed;
    const char *in = bytes.data();
    if (bytes.size() < RecordSize) {
        completed = encodeRecord(StudentRecord::empty());
        std::memcpy(completed.data(), bytes.data(), static_cast<size_t>(bytes.size()));
        in = completed.constData();
    }

    StudentRecord record;
    record.Sex = static_cast<std::int8_t>(in[SexOffset]);
    record.ClassNo[0] = 0;
    for (int grade = 1; grade <= 3; ++grade)
        record.ClassNo[grade] = int16At(in + ClassNoOffset + 2 * (grade - 1));
    std::memcpy(record.Name.bytes.data(), in + NameOffset, NameSize);
    record.Name.length = NameSize;
    std::memcpy(record.Kana.bytes.data(), in + KanaOffset, KanaSize);
    record.Kana.length = KanaSize;
    for (int test = 1; test <= sheet::Tests; ++test)
        for (int subject = 1; subject <= sheet::Subjects; ++subject)
            record.Score[test][subject] = int16At(in + scoreOffset(test, subject));
    static_assert(FillerOffset == ScoreOffset + 2 * sheet::Tests * sheet::Subjects);
    return record;
}

QByteArray encodeTrailer(std::int32_t fileCode)
{
    QByteArray trailer(TrailerSize, Filler);
    if (fileCode != -1) {
        const QByteArray digits = QByteArray::number(fileCode);
        trailer.replace(0, digits.size(), digits);
    }
    return trailer;
}

std::optional<std::int32_t> decodeTrailer(QByteArrayView trailer)
{
    // 0xFF and 0 both end the digits; bytes after the end are not looked at.
    qsizetype end = 0;
    while (end < trailer.size() && trailer[end] != Filler && trailer[end] != '\0')
        ++end;
    if (end == 0)
        return -1;
    std::int32_t code = 0;
    const char *first = trailer.data();
    const auto [last, error] = std::from_chars(first, first + end, code);
    if (error != std::errc() || last != first + end)
        return std::nullopt;
    return code;
}

ReadStatus read(QIODevice &device, Contents &contents, QByteArray *bytes)
{
    // Read block by block so a failing disk is reported with the block it failed at;
    // one block more than the largest valid file is enough to know it is too big.
    QByteArray data;
    if (!device.isSequential())
        data.reserve(std::clamp<qint64>(device.size(), 0, MaxFileSize + RecordSize));
    char block[RecordSize];
    while (data.size() <= MaxFileSize) {
        const qint64 got = device.read(block, RecordSize);
        if (got < 0) {
            contents.failedBlock = static_cast<int>(data.size() / RecordSize) + 1;
            return ReadStatus::ReadFailed;
        }
        if (got == 0)
            break;
        data.append(block, got);
    }
    if (bytes)
        *bytes = data;
    if (data.size() > MaxFileSize)
        return ReadStatus::BadFormat;
    const qsizetype trailerSize = data.size() % RecordSize;
    if (trailerSize < 1 || trailerSize > MaxTrailerSize)
        return ReadStatus::BadFormat;
    const auto fileCode = decodeTrailer(QByteArrayView(data).last(trailerSize));
    if (!fileCode)
        return ReadStatus::BadFormat;

    const int count = static_cast<int>(data.size() / RecordSize);
    contents.records.assign(sheet::MaxSlots + 1, StudentRecord::empty());
    for (int slot = 1; slot <= count; ++slot)
        contents.records[static_cast<size_t>(slot)] =
            decodeRecord(QByteArrayView(data).sliced(qsizetype(slot - 1) * RecordSize, RecordSize));
    contents.recordCount = count;
    contents.fileCode = *fileCode;
    return ReadStatus::Ok;
}

ReadStatus read(const QString &path, Contents &contents, QByteArray *bytes)
{
    QFile file(path);
    if (!atomicfile::isRegularFile(path) || !file.open(QIODevice::ReadOnly)) {
        contents.failedBlock = 1;
        return ReadStatus::ReadFailed;
    }
    return read(file, contents, bytes);
}

bool write(QIODevice &device, const std::vector<StudentRecord> &students, int count,
           std::int32_t fileCode)
{
    if (count < 0 || static_cast<size_t>(count) >= students.size())
        return false;
    QByteArray data;
    data.reserve(qsizetype(count) * RecordSize + TrailerSize);
    for (int slot = 1; slot <= count; ++slot)
        data += encodeRecord(students[static_cast<size_t>(slot)]);
    data += encodeTrailer(fileCode);
    return device.write(data) == data.size();
}

} // namespace scorefile
