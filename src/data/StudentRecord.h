// One student slot of a grade's score sheet: the roster fields and raw scores kept in
// the score file, and the per-student figures of the last statistics run.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <cstring>

// A fixed-capacity byte string with a length byte, as the score file's names are
// held: the bytes are code page 932 exactly as stored, never decoded here.
template <int Capacity> struct ShortString
{
    std::uint8_t length = 0;
    std::array<char, Capacity> bytes{};

    QByteArray toByteArray() const { return QByteArray(bytes.data(), length); }
    // All `Capacity` stored bytes, whatever the length byte says.
    QByteArray stored() const { return QByteArray(bytes.data(), Capacity); }
    // Blank-padded and cut to `Capacity` bytes (a cut may split a double-byte character).
    static ShortString padded(const QByteArray &text)
    {
        ShortString s;
        s.bytes.fill(' ');
        std::memcpy(s.bytes.data(), text.constData(),
                    static_cast<size_t>(std::min<qsizetype>(text.size(), Capacity)));
        s.length = Capacity;
        return s;
    }
    bool operator==(const ShortString &) const = default;
};

namespace sheet {
constexpr int MaxSlots = 1000;
constexpr int Tests = 15;
constexpr int Subjects = 9;
constexpr int Totals = 3;

constexpr std::int16_t NothingEntered = -9;
constexpr std::int16_t Absent = -1;
constexpr std::int8_t EmptySlot = -9;
} // namespace sheet

// Arrays are sized one larger than their range so that the indexes of the program
// (grade 1..3, test 1..15, subject 1..9, total 1..3) are used as they are; index 0
// is unused.
struct StudentRecord
{
    std::int8_t Sex = 0;
    std::array<std::int16_t, 4> ClassNo{};
    ShortString<20> Name;
    ShortString<40> Kana;
    std::array<std::array<std::int16_t, sheet::Subjects + 1>, sheet::Tests + 1> Score{};

    // Figures of the last statistics run; never stored in the score file.
    std::array<std::int16_t, sheet::Subjects + 1> deviation{};
    std::array<std::int16_t, sheet::Totals + 1> total{};
    std::array<std::int16_t, sheet::Totals + 1> totalRank{};
    std::array<std::int32_t, sheet::Subjects + 1> subjectRank{};
    // Level letters; 0 means no letter.
    std::array<char, sheet::Subjects + 1> subjectLevel{};
    std::array<char, sheet::Totals + 1> totalLevel{};

    bool inUse() const { return Sex >= 0; }
    static StudentRecord empty();
};

inline StudentRecord StudentRecord::empty()
{
    StudentRecord r;
    r.Sex = sheet::EmptySlot;
    r.ClassNo = {0, -9, -9, -9};
    r.Name = ShortString<20>::padded(QByteArray());
    r.Kana = ShortString<40>::padded(QByteArray());
    for (auto &test : r.Score)
        test.fill(sheet::NothingEntered);
    return r;
}
