#pragma once

#include "data/UFileStore.h"

#include <QByteArray>
#include <QStringView>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

// How a file format writes each ASCII character: as it is, as an escape
// sequence, or not at all. Characters from U+0080 on are written as UTF-8.
class TEscapeTable {
public:
    static constexpr int MaxEscapeLength = 7;

    // Every printable character as it is, and every control character as it
    // is when controlsWritable, else not at all; escapes override both, an
    // empty one meaning not at all. At most four printable characters may have
    // an escape.
    constexpr TEscapeTable(bool controlsWritable, bool noncharactersWritable,
                           std::initializer_list<std::pair<char, std::string_view>> escapes)
        : FNoncharactersWritable(noncharactersWritable)
    {
        for (int c = 0; c < 0x20; ++c)
            FEntries[c].Length = controlsWritable ? 0 : Unwritable;
        int specials = 0;
        for (const auto& [c, escape] : escapes) {
            TEntry& entry = FEntries[size_t(c)];
            entry.Length = escape.empty() ? Unwritable : char(escape.size());
            for (size_t i = 0; i < escape.size(); ++i)
                entry.Text[i] = escape[i];
            if (c >= 0x20)
                FSpecials[size_t(specials++)] = c;
        }
        for (int i = specials; i < 4; ++i)
            FSpecials[size_t(i)] = specials > 0 ? FSpecials[0] : '\x7F';
    }

private:
    friend class TUtf8Text;
    static constexpr char Unwritable = -1;
    struct TEntry {
        char Length = 0; // 0: the character as it is; Unwritable: none
        char Text[MaxEscapeLength] = {};
    };
    std::array<TEntry, 128> FEntries{};
    // The printable characters with an escape, repeated to fill the array,
    // for the fast path that copies runs of plain ASCII.
    std::array<char, 4> FSpecials{};
    bool FNoncharactersWritable;
};

// A character a format cannot carry, met while encoding.
struct TUnwritableCharacter {
    char16_t Code;
};

// UTF-8 text built in one buffer: the exchange writers encode straight from
// the tables into it. Kept whole in memory, or handed to a sink in chunks
// that stay in the cache.
class TUtf8Text {
public:
    // Text kept in memory, to Take() at the end.
    TUtf8Text() = default;
    // Text handed to sink whenever a chunk is full and at Flush(); the sink
    // throws when it cannot take it.
    explicit TUtf8Text(TByteSink sink);

    void Raw(std::string_view text)
    {
        std::memcpy(Room(qsizetype(text.size())), text.data(), text.size());
        Used(qsizetype(text.size()));
    }
    // text with each character written as table says. Throws
    // TUnwritableCharacter for a character the table refuses, an unpaired
    // surrogate, or, unless the table allows them, U+FFFE and U+FFFF.
    void Escaped(QStringView text, const TEscapeTable& table);

    void Flush();
    QByteArray Take();

private:
    // What the sink is given at a time: small enough to stay in the cache
    // until the system copies it.
    static constexpr qsizetype ChunkSize = 256 * 1024;

    // Room for n more bytes after the used ones; the buffer grows by doubling.
    char* Room(qsizetype n)
    {
        if (FUsed + n > FBytes.size())
            Grow(n);
        return FBytes.data() + FUsed;
    }
    void Grow(qsizetype n);
    void Used(qsizetype n)
    {
        FUsed += n;
        if (FSink && FUsed >= ChunkSize)
            Flush();
    }

    TByteSink FSink;
    QByteArray FBytes;
    qsizetype FUsed = 0;
};
