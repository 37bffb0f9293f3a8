#include "exchange/UUtf8Text.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Units encoded per reservation of room, so that a huge text does not reserve
// its worst case all at once.
constexpr qsizetype Block = 4096;

// Copies runs of printable ASCII without an escape, 8 characters at a time.
// The table's special characters are spread over vectors once per text.
class TPlainAscii {
public:
    explicit TPlainAscii(const std::array<char, 4>& specials)
#ifdef __SSE2__
        : FSpecial0(_mm_set1_epi8(specials[0])), FSpecial1(_mm_set1_epi8(specials[1])),
          FSpecial2(_mm_set1_epi8(specials[2])), FSpecial3(_mm_set1_epi8(specials[3]))
#endif
    {
        Q_UNUSED(specials);
    }

    // Copies the characters of text from `from` on, up to end, while they are
    // plain; gives where it stopped. out is where text[from] goes; it may
    // write up to 16 bytes past what it copied. Fewer than 8 units before end
    // are looked at as part of the last 8, so that the short rest of most
    // texts does not go one character at a time.
    qsizetype Copy(const char16_t* text, qsizetype from, qsizetype end, char* out) const
    {
        qsizetype i = from;
#ifdef __SSE2__
        for (; i + 8 <= end; i += 8) {
            const int mask = Special(text + i, out + (i - from));
            if (mask)
                return i + __builtin_ctz(unsigned(mask));
        }
        if (i < end && end >= 8) {
            alignas(16) char bytes[16];
            const qsizetype skip = i - (end - 8);
            const int mask = Special(text + end - 8, bytes) >> skip;
            std::memcpy(out + (i - from), bytes + skip, 8);
            return mask ? i + __builtin_ctz(unsigned(mask)) : end;
        }
#else
        Q_UNUSED(text);
        Q_UNUSED(end);
        Q_UNUSED(out);
#endif
        return i;
    }

private:
#ifdef __SSE2__
    // One bit for each of the 8 units at s that is not plain; the units as
    // bytes are written to out (16 bytes, twice over).
    int Special(const char16_t* s, char* out) const
    {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        // Saturating: units from U+0080 to U+7FFF become bytes from 0x80
        // on, negative as signed bytes, and units from U+8000 on become 0.
        const __m128i bytes = _mm_packus_epi16(units, units);
        __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8(0x7F)));
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi8(bytes, FSpecial0),
                                                     _mm_cmpeq_epi8(bytes, FSpecial1)));
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi8(bytes, FSpecial2),
                                                     _mm_cmpeq_epi8(bytes, FSpecial3)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        return _mm_movemask_epi8(special) & 0xFF;
    }

    __m128i FSpecial0, FSpecial1, FSpecial2, FSpecial3;
#endif
};

} // namespace

TUtf8Text::TUtf8Text(TByteSink sink) : FSink(std::move(sink)) {}

void TUtf8Text::Grow(qsizetype n)
{
    FBytes.resize(std::max(FUsed + n, 2 * FBytes.size()));
}

void TUtf8Text::Escaped(QStringView text, const TEscapeTable& table)
{
    const char16_t* const s = text.utf16();
    const qsizetype size = text.size();
    const TPlainAscii plainAscii(table.FSpecials);
    qsizetype i = 0;
    while (i < size) {
        const qsizetype blockEnd = std::min(size, i + Block);
        // Each unit takes at most an escape; the last escape is copied whole,
        // padding included, and the fast path writes a little ahead.
        char* const begin = Room((blockEnd - i + 3) * TEscapeTable::MaxEscapeLength);
        char* out = begin;
        while (i < blockEnd) {
            const qsizetype plainEnd = plainAscii.Copy(s, i, blockEnd, out);
            out += plainEnd - i;
            i = plainEnd;
            if (i == blockEnd)
                break;
            // The character that ended the plain run, then back to the fast path.
            const char16_t c = s[i++];
            if (c < 0x80) {
                const TEscapeTable::TEntry& entry = table.FEntries[c];
                if (entry.Length == 0) {
                    *out++ = char(c);
                } else if (entry.Length == TEscapeTable::Unwritable) {
                    throw TUnwritableCharacter{c};
                } else {
                    std::memcpy(out, entry.Text, TEscapeTable::MaxEscapeLength);
                    out += entry.Length;
                }
            } else if (!QChar::isSurrogate(c)) {
                if (c >= 0xFFFE && !table.FNoncharactersWritable)
                    throw TUnwritableCharacter{c};
                // Two or three bytes, chosen without a branch: which one a
                // character of a mixed text takes is not predictable.
                const bool three = c >= 0x800;
                const quint32 two = (0xC0u | (c >> 6)) | (0x80u | (c & 0x3Fu)) << 8;
                const quint32 wide = (0xE0u | (c >> 12)) | (0x80u | ((c >> 6) & 0x3Fu)) << 8 |
                                     (0x80u | (c & 0x3Fu)) << 16;
                const quint32 bytes = qToLittleEndian(three ? wide : two);
                std::memcpy(out, &bytes, sizeof bytes);
                out += 2 + int(three);
            } else {
                if (!QChar::isHighSurrogate(c) || i == size || !QChar::isLowSurrogate(s[i]))
                    throw TUnwritableCharacter{c};
                const char32_t u = QChar::surrogateToUcs4(c, s[i++]);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            }
        }
        Used(out - begin);
    }
}

void TUtf8Text::Flush()
{
    if (FSink && FUsed > 0)
        FSink(QByteArrayView(FBytes.constData(), FUsed));
    FUsed = 0;
}

QByteArray TUtf8Text::Take()
{
    FBytes.resize(FUsed);
    return std::move(FBytes);
}
