/*
 * Writes and reads JSON string literals in UTF-8 directly in raw buffers. WriteJsonString turns
 * UTF-16 into escaped UTF-8 in room the caller reserves with JsonStringRoom, and DecodeJsonString
 * turns a literal's body, validated beforehand, back into UTF-16 without checking it again.
 */
#include "tool/ToolJsonStrings.h"

#include <QChar>
#include <cstring>

namespace {

// v must be 0..15; values above nine become lowercase letters, so 11 gives 'b'.
char HexDigit(unsigned v)
{
    return char(v < 10 ? '0' + v : 'a' + v - 10);
}

char* UnicodeEscape(char* out, char16_t c)
{
    *out++ = '\\';
    *out++ = 'u';
    for (int shift = 12; shift >= 0; shift -= 4)
        *out++ = HexDigit((c >> shift) & 0xF);
    return out;
}

bool NeedsNoEscape(char16_t c)
{
    return c >= 0x20 && c < 0x80 && c != u'"' && c != u'\\';
}

// Expects a hex digit already checked; OR-ing 0x20 lowercases a letter, so 'B' and 'b' both give
// 11.
unsigned HexValue(char c)
{
    return c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
}

} // namespace

char* WriteJsonString(char* out, QStringView text)
{
    const char16_t* s = text.utf16();
    const char16_t* const end = s + text.size();
    *out++ = '"';
    while (s < end) {
        // Runs of plain ASCII are the common case: copied without a switch.
        const char16_t* run = s;
        while (s < end && NeedsNoEscape(*s))
            ++s;
        for (; run < s; ++run)
            *out++ = char(*run);
        if (s == end)
            break;
        const char16_t c = *s++;
        if (c < 0x80) {
            *out++ = '\\';
            switch (c) {
            case u'"': *out++ = '"'; break;
            case u'\\': *out++ = '\\'; break;
            case u'\b': *out++ = 'b'; break;
            case u'\f': *out++ = 'f'; break;
            case u'\n': *out++ = 'n'; break;
            case u'\r': *out++ = 'r'; break;
            case u'\t': *out++ = 't'; break;
            default:
                out = UnicodeEscape(out - 1, c);
            }
        } else if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && s < end && QChar::isLowSurrogate(*s)) {
            // A high surrogate followed by a low one is one code point written as four bytes, e.g.
            // U+1F600 as F0 9F 98 80.
            const char32_t u = QChar::surrogateToUcs4(c, *s++);
            *out++ = char(0xF0 | (u >> 18));
            *out++ = char(0x80 | ((u >> 12) & 0x3F));
            *out++ = char(0x80 | ((u >> 6) & 0x3F));
            *out++ = char(0x80 | (u & 0x3F));
        } else {
            out = UnicodeEscape(out, c);
        }
    }
    *out++ = '"';
    return out;
}

QString DecodeJsonString(QByteArrayView body)
{
    // UTF-8 and escapes never take fewer bytes than the UTF-16 units they give.
    QString text(body.size(), Qt::Uninitialized);
    // Writes straight into the QString's buffer; the real length is set by the resize at the end.
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    const auto* s = reinterpret_cast<const unsigned char*>(body.data());
    const auto* const end = s + body.size();
    while (s < end) {
        const unsigned char b = *s;
        if (b < 0x80 && b != '\\') {
            *out++ = b;
            ++s;
        } else if (b == '\\') {
            // Validated input guarantees a byte after the backslash, and four hex digits after a
            // 'u'.
            const char kind = char(s[1]);
            s += 2;
            switch (kind) {
            case 'b': *out++ = u'\b'; break;
            case 'f': *out++ = u'\f'; break;
            case 'n': *out++ = u'\n'; break;
            case 'r': *out++ = u'\r'; break;
            case 't': *out++ = u'\t'; break;
            case 'u':
                *out++ = char16_t(HexValue(char(s[0])) << 12 | HexValue(char(s[1])) << 8
                                  | HexValue(char(s[2])) << 4 | HexValue(char(s[3])));
                s += 4;
                break;
            default: *out++ = char16_t(kind); // '"', '\\', '/'
            }
        } else if (b < 0xE0) {
            *out++ = char16_t((b & 0x1F) << 6 | (s[1] & 0x3F));
            s += 2;
        } else if (b < 0xF0) {
            *out++ = char16_t((b & 0x0F) << 12 | (s[1] & 0x3F) << 6 | (s[2] & 0x3F));
            s += 3;
        } else {
            // A lead byte from 0xF0 up starts a code point above U+FFFF, stored as a surrogate
            // pair: two units from four bytes.
            const char32_t u = char32_t(b & 0x07) << 18 | char32_t(s[1] & 0x3F) << 12
                               | char32_t(s[2] & 0x3F) << 6 | char32_t(s[3] & 0x3F);
            *out++ = QChar::highSurrogate(u);
            *out++ = QChar::lowSurrogate(u);
            s += 4;
        }
    }
    // Shrinks the string to the units actually written.
    text.resize(out - reinterpret_cast<const char16_t*>(text.constData()));
    return text;
}
