// Deterministic damage for files the program wrote itself: the kinds of harm a file
// meets on a school's disks and USB sticks (cut short, bits flipped, bytes lost or
// doubled, text from another program pasted in), drawn from a fixed seed so that a
// failing case can be replayed by its number.
#pragma once

#include <QByteArray>
#include <QList>
#include <cstdint>
#include <random>

namespace mutation {

// Byte strings that have broken readers before: numbers at and past the limits of
// 32 bits, separators in bulk, bytes that are not code page 932, NUL, broken INI
// lines and a second copy of a section header.
QList<QByteArray> hostileTokens();

class Mutator
{
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // One to four random edits of `valid`.
    QByteArray mutate(const QByteArray &valid);
    // A whole line of `valid` (INI text) replaced, kept without "=", or repeated.
    QByteArray mutateLine(const QByteArray &valid);

    // 0 .. limit − 1. The engine's numbers are the same everywhere, a standard library's
    // distributions are not: the plain remainder keeps a seed's cases on every system.
    int below(int limit)
    {
        return static_cast<int>(m_random() % static_cast<std::uint32_t>(limit));
    }

private:
    void editOnce(QByteArray &bytes);

    std::mt19937 m_random;
};

} // namespace mutation
