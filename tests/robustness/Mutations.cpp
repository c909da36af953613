#include "Mutations.h"

namespace mutation {

QList<QByteArray> hostileTokens()
{
    return {
        QByteArrayLiteral("0"),
        QByteArrayLiteral("-5"),
        QByteArrayLiteral("27"),
        QByteArrayLiteral("16"),
        QByteArrayLiteral("2147483647"),
        QByteArrayLiteral("-2147483648"),
        QByteArrayLiteral("99999999999999999999"),
        QByteArrayLiteral("="),
        QByteArrayLiteral(","),
        QByteArray(300, ','),
        QByteArray(100000, 'x'),
        QByteArrayLiteral("\r\n"),
        QByteArrayLiteral("\r"),
        QByteArray(1, '\0'),
        QByteArray("\x81", 1),             // lead byte without its trail byte
        QByteArray("\x85\x40", 2),         // unassigned double-byte code
        QByteArray("\xA0\xFD\xFE\xFF", 4), // bytes that begin no character
        QByteArrayLiteral("\r\n[Data]\r\nClassMax=1000\r\n"),
        QByteArrayLiteral("\r\n[Test]\r\nTestNo=0\r\n"),
        QByteArrayLiteral("\r\n[\r\n"),
        QByteArrayLiteral("\"'"),
    };
}

void Mutator::editOnce(QByteArray &bytes)
{
    const auto at = [&](qsizetype extra) {
        return static_cast<qsizetype>(below(static_cast<int>(bytes.size() + extra)));
    };
    switch (bytes.isEmpty() ? 3 : below(7)) {
    case 0: // flip one bit
        bytes[at(0)] ^= static_cast<char>(1 << below(8));
        break;
    case 1: // overwrite a byte
        bytes[at(0)] = static_cast<char>(below(256));
        break;
    case 2: { // delete a run
        const qsizetype from = at(0);
        bytes.remove(from,
                     1 + below(static_cast<int>(std::min<qsizetype>(bytes.size() - from, 40))));
        break;
    }
    case 3: { // insert a hostile token
        const QList<QByteArray> tokens = hostileTokens();
        bytes.insert(at(1), tokens[below(static_cast<int>(tokens.size()))]);
        break;
    }
    case 4: { // double a run, as a copy gone wrong
        const qsizetype from = at(0);
        const qsizetype length =
            1 + below(static_cast<int>(std::min<qsizetype>(bytes.size() - from, 400)));
        bytes.insert(from, bytes.mid(from, length));
        break;
    }
    case 5: // cut short
        bytes.truncate(at(0));
        break;
    default: // random bytes in the middle
        for (int i = 1 + below(8); i > 0; --i)
            bytes.insert(at(1), static_cast<char>(below(256)));
        break;
    }
}

QByteArray Mutator::mutate(const QByteArray &valid)
{
    QByteArray bytes = valid;
    for (int edits = 1 + below(4); edits > 0; --edits)
        editOnce(bytes);
    return bytes;
}

QByteArray Mutator::mutateLine(const QByteArray &valid)
{
    QList<QByteArray> lines = valid.split('\n');
    const int index = below(static_cast<int>(lines.size()));
    QByteArray &line = lines[index];
    const QList<QByteArray> tokens = hostileTokens();
    const qsizetype eq = line.indexOf('=');
    switch (below(4)) {
    case 0: // the value replaced
        if (eq >= 0)
            line = line.left(eq + 1) + tokens[below(static_cast<int>(tokens.size()))] + '\r';
        break;
    case 1: // "=" lost
        line.replace('=', ' ');
        break;
    case 2: // the line repeated, headers included
        lines.insert(index, line);
        break;
    default: // a whole section again at the end
        lines.append(valid);
        break;
    }
    return lines.join('\n');
}

} // namespace mutation
