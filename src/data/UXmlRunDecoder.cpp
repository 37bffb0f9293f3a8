#include "data/UXmlRunDecoder.h"

#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whether byte c is copied as it is: printable ASCII and, outside attribute
// values, tab and line feed, less the characters each kind handles itself.
template <TXmlRun Kind>
inline bool IsPlain(unsigned char c)
{
    if (c >= 0x80)
        return false;
    if (c < 0x20)
        return Kind != TXmlRun::AttributeValue && (c == '\t' || c == '\n');
    if constexpr (Kind == TXmlRun::Text)
        return c != '&' && c != ']';
    if constexpr (Kind == TXmlRun::AttributeValue)
        return c != '&' && c != '<';
    return true;
}

#ifdef __SSE2__
// One bit for each of the 16 bytes at p that IsPlain refuses.
template <TXmlRun Kind>
inline unsigned SpecialBits(__m128i bytes)
{
    // Signed: bytes from 0x80 on are negative, so below 0x20 too.
    __m128i special = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
    if constexpr (Kind != TXmlRun::AttributeValue)
        special = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')),
                                                _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))),
                                   special);
    if constexpr (Kind == TXmlRun::Text)
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8(']'))));
    if constexpr (Kind == TXmlRun::AttributeValue)
        special = _mm_or_si128(special, _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')),
                                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))));
    return unsigned(_mm_movemask_epi8(special));
}
#endif

// Copies plain bytes from p on as UTF-16 units until a byte that is not plain
// or end; advances p and out.
template <TXmlRun Kind>
inline void CopyPlain(const char*& p, const char* end, char16_t*& out)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (p < end) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        unsigned special = SpecialBits<Kind>(bytes);
        if (end - p < 16)
            special |= ~0u << (end - p);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        if (special == 0) {
            p += 16;
            out += 16;
            continue;
        }
        const int plain = __builtin_ctz(special);
        p += plain;
        out += plain;
        return;
    }
#else
    while (p < end && IsPlain<Kind>(static_cast<unsigned char>(*p)))
        *out++ = char16_t(static_cast<unsigned char>(*p++));
#endif
}

inline bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// A character XML 1.0 allows (tab, line feed and carriage return among the controls).
inline bool IsXmlChar(char32_t c)
{
    if (c < 0x20)
        return c == '\t' || c == '\n' || c == '\r';
    if (c < 0xD800)
        return true;
    if (c < 0xE000)
        return false;
    if (c < 0x10000)
        return c != 0xFFFE && c != 0xFFFF;
    return c <= 0x10FFFF;
}

inline char16_t* PutCharacter(char32_t c, char16_t* out)
{
    if (c < 0x10000) {
        *out++ = char16_t(c);
    } else {
        *out++ = char16_t(0xD7C0 + (c >> 10));
        *out++ = char16_t(0xDC00 | (c & 0x3FF));
    }
    return out;
}

// The UTF-8 sequence at p, which begins with a byte from 0x80 on; p moves past
// it. Gives false for a malformed sequence or a character XML does not allow.
inline bool MultiByte(const char*& p, const char* end, char16_t*& out)
{
    const auto* s = reinterpret_cast<const unsigned char*>(p);
    const long left = end - p;
    char32_t c = 0;
    int length = 0;
    if (s[0] < 0xC2) {
        return false;
    } else if (s[0] < 0xE0) {
        if (left < 2 || !IsContinuation(s[1]))
            return false;
        c = char32_t(s[0] & 0x1F) << 6 | (s[1] & 0x3F);
        length = 2;
    } else if (s[0] < 0xF0) {
        if (left < 3 || !IsContinuation(s[1]) || !IsContinuation(s[2]))
            return false;
        c = char32_t(s[0] & 0x0F) << 12 | char32_t(s[1] & 0x3F) << 6 | (s[2] & 0x3F);
        if (c < 0x800)
            return false;
        length = 3;
    } else if (s[0] < 0xF5) {
        if (left < 4 || !IsContinuation(s[1]) || !IsContinuation(s[2]) || !IsContinuation(s[3]))
            return false;
        c = char32_t(s[0] & 0x07) << 18 | char32_t(s[1] & 0x3F) << 12 | char32_t(s[2] & 0x3F) << 6 | (s[3] & 0x3F);
        if (c < 0x10000)
            return false;
        length = 4;
    } else {
        return false;
    }
    if (!IsXmlChar(c))
        return false;
    out = PutCharacter(c, out);
    p += length;
    return true;
}

inline int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The reference at p ('&'); p moves past its ';'. Gives false for a malformed
// reference, one to a character XML does not allow, or one to an entity other
// than the predefined ones.
inline bool Reference(const char*& p, const char* end, char16_t*& out)
{
    const char* q = p + 1;
    if (q < end && *q == '#') {
        ++q;
        const bool hex = q < end && *q == 'x';
        if (hex)
            ++q;
        const char* digits = q;
        char32_t c = 0;
        for (int d; q < end && (d = DigitValue(*q, hex)) >= 0; ++q) {
            c = c * (hex ? 16 : 10) + char32_t(d);
            if (c > 0x10FFFF)
                return false;
        }
        if (q == digits || q == end || *q != ';' || !IsXmlChar(c))
            return false;
        out = PutCharacter(c, out);
        p = q + 1;
        return true;
    }
    static constexpr struct {
        const char* Name;
        long Length;
        char16_t Character;
    } Predefined[] = {{"lt;", 3, u'<'}, {"gt;", 3, u'>'}, {"amp;", 4, u'&'}, {"apos;", 5, u'\''}, {"quot;", 5, u'"'}};
    for (const auto& entity : Predefined) {
        if (end - q >= entity.Length && std::memcmp(q, entity.Name, size_t(entity.Length)) == 0) {
            *out++ = entity.Character;
            p = q + entity.Length;
            return true;
        }
    }
    return false;
}

} // namespace

template <TXmlRun Kind>
char16_t* DecodeXmlRun(const char* begin, const char* end, char16_t* out)
{
    const char* p = begin;
    for (;;) {
        CopyPlain<Kind>(p, end, out);
        if (p >= end)
            return out;
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            if (!MultiByte(p, end, out))
                return nullptr;
        } else if (c == '&' && Kind != TXmlRun::Literal) {
            if (!Reference(p, end, out))
                return nullptr;
        } else if (c == '\r') {
            // CR LF and a lone CR are one line end.
            *out++ = Kind == TXmlRun::AttributeValue ? u' ' : u'\n';
            p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
        } else if (Kind == TXmlRun::AttributeValue && (c == '\t' || c == '\n')) {
            *out++ = u' ';
            ++p;
        } else if (Kind == TXmlRun::Text && c == ']') {
            if (end - p >= 3 && p[1] == ']' && p[2] == '>')
                return nullptr;
            *out++ = u']';
            ++p;
        } else {
            return nullptr;
        }
    }
}

template char16_t* DecodeXmlRun<TXmlRun::Text>(const char*, const char*, char16_t*);
template char16_t* DecodeXmlRun<TXmlRun::AttributeValue>(const char*, const char*, char16_t*);
template char16_t* DecodeXmlRun<TXmlRun::Literal>(const char*, const char*, char16_t*);
