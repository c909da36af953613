// The codec must round-trip the bytes that trip up other converters.
#include "platform/Cp932.h"
#include "support/Printers.h"

#include <gtest/gtest.h>

namespace {

// One case of the parameterised test: a byte sequence and the single UTF-16 unit it must decode to
// and encode back from, with name used both in failure output and to build the generated test's
// name.
struct TrickyByte
{
    const char *name;
    QByteArray bytes;
    // A single char16_t, so every case here is one character inside the BMP; a character needing a
    // surrogate pair cannot be written as a case.
    char16_t unicode;
};

// gtest finds this overload by argument-dependent lookup in the same namespace as TrickyByte, and
// prints only the name, so failure messages show the case's label rather than raw bytes.
void PrintTo(const TrickyByte &c, std::ostream *os)
{
    *os << c.name;
}

class Cp932Tricky : public ::testing::TestWithParam<TrickyByte>
{};

// Both directions are checked against the same pair: encoding is many to one (the input-variant
// test sends two different characters to one byte pair), so a case fixes which character decoding
// must give back and that encoding returns exactly these bytes.
TEST_P(Cp932Tricky, DecodesAndEncodesBothWays)
{
    const TrickyByte &c = GetParam();
    const auto text = cp932::decode(c.bytes);
    // ASSERT rather than EXPECT, because the next line dereferences the optional and an empty one
    // must stop the test first.
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, QString(QChar(c.unicode)));
    const auto back = cp932::encode(QString(QChar(c.unicode)));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    WindowsMapping, Cp932Tricky,
    ::testing::Values(TrickyByte{"wave dash", QByteArray("\x81\x60", 2), 0xFF5E},
                      TrickyByte{"horizontal bar", QByteArray("\x81\x5C", 2), 0x2015},
                      TrickyByte{"full-width minus", QByteArray("\x81\x7C", 2), 0xFF0D},
                      TrickyByte{"circled one", QByteArray("\x87\x40", 2), 0x2460},
                      TrickyByte{"taka with ladder", QByteArray("\xFB\xFC", 2), 0x9AD9},
                      TrickyByte{"user-defined first", QByteArray("\xF0\x40", 2), 0xE000},
                      TrickyByte{"user-defined last", QByteArray("\xF9\xFC", 2), 0xE757},
                      TrickyByte{"half-width a", QByteArray("\xB1", 1), 0xFF71},
                      TrickyByte{"backslash is yen byte", QByteArray("\x5C", 1), 0x5C},
                      TrickyByte{"tilde", QByteArray("\x7E", 1), 0x7E},
                      TrickyByte{"control 1A", QByteArray("\x1A", 1), 0x1A},
                      TrickyByte{"control 1C", QByteArray("\x1C", 1), 0x1C},
                      TrickyByte{"delete", QByteArray("\x7F", 1), 0x7F}),
    [](const ::testing::TestParamInfo<TrickyByte> &param) {
        // gtest accepts only letters, digits and underscores in a generated name, so spaces and
        // hyphens become underscores: "user-defined first" is named user_defined_first.
        std::string n = param.param.name;
        for (char &ch : n)
            if (ch == ' ' || ch == '-')
                ch = '_';
        return n;
    });

TEST(Cp932, BadBytesAreAnErrorNotACrash)
{
    // For every malformed input, decode must report failure with a non-empty message, while
    // toDisplay must still return some text, so showing bad bytes never fails where decoding does.
    for (const QByteArray &bad : {QByteArray("\x81", 1), QByteArray("\x81\x20", 2),
                                  QByteArray("abc\xFF", 4), QByteArray("\xA0", 1)}) {
        QString error;
        EXPECT_FALSE(cp932::decode(bad, &error).has_value()) << bad.toHex().toStdString();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(cp932::toDisplay(bad).isEmpty());
    }
    QString error;
    // Four valid bytes and then a bad one, so the failure is at the fifth byte counted from one,
    // which the message checked below must name.
    EXPECT_FALSE(cp932::decode(QByteArray("\x8E\x52\x93\x63\xFF", 5), &error).has_value());
#ifndef _WIN32
    // iconv tells where it stopped: the message names that byte, counted from one.
    // Windows' converter only says that it failed.
    EXPECT_TRUE(error.contains(QStringLiteral("5バイト目"))) << error.toStdString();
#endif
    // Only the first two characters are compared: the valid prefix must come through as text, and
    // what toDisplay shows for the bad byte is left open.
    EXPECT_EQ(cp932::toDisplay(QByteArray("\x8E\x52\x93\x63\xFF", 5)).left(2),
              QStringLiteral("山田"));
}

TEST(Cp932, UnencodableCharacterIsAnErrorNotAQuestionMark)
{
    QString error;
    // The emoji is two UTF-16 units, yet fromDisplay puts one "?" in its place, giving three bytes
    // "a?b"; encode instead fails and names the character in its error.
    EXPECT_FALSE(cp932::encode(QStringLiteral("a😀b"), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("😀")));
    EXPECT_EQ(cp932::fromDisplay(QStringLiteral("a😀b")), QByteArray("a?b"));
}

// Characters that Japanese input gives differently on Linux and Windows: each becomes
// the code page 932 byte a Japanese user means, the same on both systems.
TEST(Cp932, InputVariantsMapToTheCodePage932CharacterMeant)
{
    // Each typed character is UTF-16 text, and several rows share one target: U+301C and U+FF5E
    // both become 81 60, U+2014 and U+2015 both 81 5C, and U+00A5 and the backslash both 5C.
    const struct
    {
        const char16_t *typed;
        QByteArray bytes;
    } cases[] = {
        {u"\u301C", QByteArray("\x81\x60")}, {u"\u2016", QByteArray("\x81\x61")},
        {u"\u2212", QByteArray("\x81\x7C")}, {u"\u00A2", QByteArray("\x81\x91")},
        {u"\u00A3", QByteArray("\x81\x92")}, {u"\u00AC", QByteArray("\x81\xCA")},
        {u"\u2014", QByteArray("\x81\x5C")}, {u"\u00A5", QByteArray("\x5C")},
        {u"\u203E", QByteArray("\x7E")},     {u"\uFF5E", QByteArray("\x81\x60")},
        {u"\u2015", QByteArray("\x81\x5C")}, {u"\\", QByteArray("\x5C")},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        // encode returns an optional; comparing it with a QByteArray counts an empty result as
        // unequal, so a refused character fails the check instead of crashing.
        EXPECT_EQ(cp932::encode(typed), c.bytes) << typed.toStdString();
    }
}

TEST(Cp932, EveryOtherCharacterWithoutACodeIsRefusedByName)
{
    // A high surrogate with no low after it, and a low one after "a" with no high before it:
    // neither is a character, so the error must name them by their U+ code.
    const QString loneHigh = QString(QChar(0xD83D));
    const QString loneLow = QStringLiteral("a") + QChar(0xDE00);
    const struct
    {
        QString text;
        QString named;
    } cases[] = {
        {QStringLiteral("x\u00E9"), QStringLiteral("\u00E9")},        // é: no code, no "e"
        {QStringLiteral("\u20AC"), QStringLiteral("\u20AC")},         // €
        {QStringLiteral("\u00B5"), QStringLiteral("\u00B5")},         // µ: no best fit to μ
        {QStringLiteral("\u00A6"), QStringLiteral("\u00A6")},         // ¦
        {QStringLiteral("\U0001F600"), QStringLiteral("\U0001F600")}, // outside the BMP
        {loneHigh, QStringLiteral("U+D83D")},
        {loneLow, QStringLiteral("U+DE00")},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(cp932::encode(c.text, &error).has_value()) << c.text.toStdString();
        // The error must contain the refused character itself, which rules out quietly encoding a
        // near letter in its place.
        EXPECT_TRUE(error.contains(c.named)) << error.toStdString();
    }
}

TEST(Cp932, JapaneseTextRoundTrips)
{
    // The text mixes characters the tricky cases cover: a variant kanji, an ideographic space, a
    // circled digit, half-width katakana and a full-width tilde, all in one string.
    const QString text = QStringLiteral("髙橋　①ｶﾙﾃﾝ～学年末");
    const auto bytes = cp932::encode(text);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(cp932::decode(*bytes), text);
}

} // namespace
