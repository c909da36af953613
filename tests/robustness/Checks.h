// What every robustness test asks of the sheet after a damaged file was read and the
// statistics ran over it.
#pragma once

#include "data/Session.h"

#include <gtest/gtest.h>

// Level letters run from "A" to one past the table's last level; 0 is no letter.
inline void expectLettersWithinTheTable(const Session &s)
{
    const char last = static_cast<char>('A' + s.LevelCount);
    const int slotTotal = std::min(s.slotCount(), sheet::MaxSlots);
    for (int slot = 1; slot <= slotTotal; ++slot) {
        const StudentRecord &student = s.Students[static_cast<size_t>(slot)];
        for (const char letter : student.subjectLevel)
            ASSERT_TRUE(letter == 0 || (letter >= 'A' && letter <= last)) << int(letter);
        for (const char letter : student.totalLevel)
            ASSERT_TRUE(letter == 0 || (letter >= 'A' && letter <= last)) << int(letter);
    }
}
