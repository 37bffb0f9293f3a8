/*
 * Validates a table's JSON in one pass and records only where each section's name and entries
 * array lie; TJsonEntryWalker later reads one section's entries from those offsets without
 * checking again. TScanner is a recursive-descent checker whose Array and Object loops call back
 * into Value, Section and Pair, passing a depth that grows by one per level. A syntax error throws
 * TSyntaxError at once, while a fault of shape is only remembered, so a later syntax error still
 * takes precedence; ScanJsonTable turns either into ELingridError.
 */
#include "tool/ToolJsonTableScan.h"

#include "data/ULingridError.h"

#include <QJsonParseError>
#include <QString>
#include <cstring>
#include <optional>

namespace {

using TSpan = TJsonTableSpans::TSpan;

// Deeper arrays and objects are refused rather than followed.
constexpr int MaxDepth = 1024;

// Thrown inside TScanner and caught only by ScanJsonTable; Offset counts bytes from the start of
// the input, a byte order mark included.
struct TSyntaxError {
    QJsonParseError::ParseError Code;
    qsizetype Offset;
};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
}

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// One pass over the input; faults of shape are remembered, the first one
// reported once the syntax is known to be sound.
class TScanner {
public:
    explicit TScanner(QByteArrayView json) : FBegin(json.data()), FAt(json.data()), FEnd(json.data() + json.size()) {}

    TJsonTableSpans Run()
    {
        // A leading UTF-8 byte order mark is skipped, but offsets still count its three bytes.
        if (QByteArrayView(FAt, FEnd - FAt).startsWith("\xEF\xBB\xBF"))
            FAt += 3;
        SkipSpace();
        // The top value must open with '[' or '{'; anything else fails here, even a valid scalar.
        if (FAt == FEnd || (*FAt != '[' && *FAt != '{')) {
            FAt += FAt < FEnd; // after the first token's first byte, as JSON readers count
            Fail(QJsonParseError::IllegalValue);
        }
        if (*FAt == '[') {
            qsizetype index = 0;
            Array(1, [this, &index] { Section(++index); });
        } else {
            // A top-level object is checked as plain JSON, then marked as the wrong shape.
            Value(1);
            Shape(QStringLiteral("the input"), QStringLiteral("must be an array of sections"));
        }
        SkipSpace();
        if (FAt != FEnd)
            Fail(QJsonParseError::GarbageAtEnd);
        // Reached only when the syntax is sound, so the first fault of shape is thrown now.
        if (FShapeFault)
            throw ELingridError(QStringLiteral("invalid input: ") + *FShapeFault);
        return std::move(FSpans);
    }

private:
    // The offset is wherever FAt stands, so callers move FAt first where a different position must
    // be reported.
    [[noreturn]] void Fail(QJsonParseError::ParseError code) const { throw TSyntaxError{code, FAt - FBegin}; }

    void Shape(const QString& where, const QString& what)
    {
        if (!FShapeFault)
            FShapeFault = where + u' ' + what;
    }

    void SkipSpace()
    {
        while (FAt < FEnd && IsSpace(*FAt))
            ++FAt;
    }

    // element() is called with FAt on each element, and must consume it.
    template <class TElement>
    void Array(int depth, TElement element)
    {
        // The top value is depth 1; a container nested deeper than MaxDepth is refused with FAt
        // still on its bracket.
        if (depth > MaxDepth)
            Fail(QJsonParseError::DeepNesting);
        ++FAt;
        SkipSpace();
        if (FAt < FEnd && *FAt == ']') {
            ++FAt;
            return;
        }
        for (;;) {
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedArray);
            // A trailing comma leaves FAt on ']', which every element callback hands to Value and
            // Value refuses as IllegalValue.
            element();
            SkipSpace();
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedArray);
            if (*FAt == ']') {
                ++FAt;
                return;
            }
            if (*FAt != ',')
                Fail(QJsonParseError::MissingValueSeparator);
            ++FAt;
            SkipSpace();
        }
    }

    // member(key) is called with FAt on each member's value, and must consume it.
    template <class TMember>
    void Object(int depth, TMember member)
    {
        if (depth > MaxDepth)
            Fail(QJsonParseError::DeepNesting);
        ++FAt;
        SkipSpace();
        if (FAt < FEnd && *FAt == '}') {
            ++FAt;
            return;
        }
        for (;;) {
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedObject);
            // Keys must be strings; a bare word, or a '}' after a comma, fails as IllegalValue.
            if (*FAt != '"')
                Fail(QJsonParseError::IllegalValue);
            const TSpan key = String();
            SkipSpace();
            if (FAt == FEnd || *FAt != ':')
                Fail(QJsonParseError::MissingNameSeparator);
            ++FAt;
            SkipSpace();
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedObject);
            // The key is the raw body between its quotes with escapes undecoded, so a key spelled
            // with an escape never equals "name" or "entries".
            member(QByteArrayView(FBegin + key.Begin, key.End - key.Begin));
            SkipSpace();
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedObject);
            if (*FAt == '}') {
                ++FAt;
                return;
            }
            if (*FAt != ',')
                Fail(QJsonParseError::MissingValueSeparator);
            ++FAt;
            SkipSpace();
        }
    }

    // Checks one value of any kind and steps past it; depth is that of the container holding it.
    void Value(int depth)
    {
        if (FAt == FEnd)
            Fail(QJsonParseError::IllegalValue);
        switch (*FAt) {
        case '[': Array(depth + 1, [this, depth] { Value(depth + 1); }); break;
        case '{': Object(depth + 1, [this, depth](QByteArrayView) { Value(depth + 1); }); break;
        case '"': String(); break;
        case 't': Literal("true"); break;
        case 'f': Literal("false"); break;
        case 'n': Literal("null"); break;
        // These bytes can never start a value.
        case ']':
        case '}':
        case ',':
        case ':': Fail(QJsonParseError::IllegalValue);
        // Every other byte is tried as a number, so a stray letter is reported as IllegalNumber.
        default: Number();
        }
    }

    // Only the first letter has been matched so far; the whole word must follow, else IllegalValue
    // at its start.
    void Literal(QByteArrayView word)
    {
        if (!QByteArrayView(FAt, FEnd - FAt).startsWith(word))
            Fail(QJsonParseError::IllegalValue);
        FAt += word.size();
    }

    void Number()
    {
        const char* const start = FAt;
        auto digits = [this] {
            const char* first = FAt;
            while (FAt < FEnd && IsDigit(*FAt))
                ++FAt;
            return FAt > first;
        };
        bool sound = true;
        if (FAt < FEnd && *FAt == '-')
            ++FAt;
        // A leading zero takes no more digits, so in [01] the number is just 0 and the 1 then
        // fails as a missing separator.
        if (FAt < FEnd && *FAt == '0')
            ++FAt;
        else
            sound = digits();
        if (sound && FAt < FEnd && *FAt == '.') {
            ++FAt;
            sound = digits();
        }
        if (sound && FAt < FEnd && (*FAt == 'e' || *FAt == 'E')) {
            ++FAt;
            if (FAt < FEnd && (*FAt == '+' || *FAt == '-'))
                ++FAt;
            sound = digits();
        }
        // A number that runs to the end of the input fails first, since sound input here always
        // ends with a bracket.
        if (FAt == FEnd)
            Fail(QJsonParseError::TerminationByNumber);
        if (!sound) {
            // Rewinding puts the reported offset on the number's first byte.
            FAt = start;
            Fail(QJsonParseError::IllegalNumber);
        }
    }

    // FAt on the opening quote; checks escapes and UTF-8 up to the closing one.
    TSpan String()
    {
        const char* const body = ++FAt;
        for (;;) {
            // Plain ASCII is skipped in a tight loop; only a quote, a backslash, a control byte or
            // a non-ASCII byte stops it.
            while (FAt < FEnd && static_cast<unsigned char>(*FAt) >= 0x20 && static_cast<unsigned char>(*FAt) < 0x80
                   && *FAt != '"' && *FAt != '\\')
                ++FAt;
            if (FAt == FEnd)
                Fail(QJsonParseError::UnterminatedString);
            const auto c = static_cast<unsigned char>(*FAt);
            if (c == '"')
                break;
            if (c == '\\')
                Escape();
            else if (c < 0x20)
                ++FAt; // taken as it is; the writer refuses what a file cannot hold
            else
                Utf8Character();
        }
        const TSpan span{body - FBegin, FAt - FBegin};
        ++FAt;
        return span;
    }

    void Escape()
    {
        if (FEnd - FAt < 2)
            Fail(QJsonParseError::UnterminatedString);
        switch (FAt[1]) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': FAt += 2; return;
        case 'u':
            if (FEnd - FAt >= 6 && IsHexDigit(FAt[2]) && IsHexDigit(FAt[3]) && IsHexDigit(FAt[4])
                && IsHexDigit(FAt[5])) {
                FAt += 6;
                return;
            }
        }
        Fail(QJsonParseError::IllegalEscapeSequence);
    }

    // Well-formed UTF-8 only: no overlong forms, no encoded surrogates, nothing above U+10FFFF.
    void Utf8Character()
    {
        const auto* s = reinterpret_cast<const unsigned char*>(FAt);
        const qsizetype left = FEnd - FAt;
        const unsigned char b = s[0];
        int size = 0;
        // low and high narrow the second byte so that overlong forms, encoded surrogates and code
        // points past U+10FFFF are refused.
        unsigned char low = 0x80, high = 0xBF; // range of the second byte
        // Lead bytes 0x80..0xC1 and 0xF5 upward leave size 0 and fail; 0xC0 and 0xC1 could only
        // start overlong forms.
        if (b >= 0xC2 && b <= 0xDF) {
            size = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            size = 3;
            // E0 80 80 would be an overlong NUL, refused by low 0xA0; ED A0 80 would encode
            // U+D800, refused by high 0x9F.
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            size = 4;
            // F0 needs at least 0x90 and F4 at most 0x8F, which bound four-byte forms to
            // U+10000..U+10FFFF.
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        }
        // left >= size is tested before s[1] is read, so a sequence cut off by the end of input
        // fails as IllegalUTF8String.
        bool sound = size > 0 && left >= size && s[1] >= low && s[1] <= high;
        for (int i = 2; sound && i < size; ++i)
            sound = IsContinuation(s[i]);
        if (!sound)
            Fail(QJsonParseError::IllegalUTF8String);
        FAt += size;
    }

    // One element of the top array.
    void Section(qsizetype index)
    {
        const QString where = QStringLiteral("section %1").arg(index);
        // A section that is not an object is still checked as JSON, then marked as the wrong
        // shape.
        if (*FAt != '{') {
            Value(1);
            Shape(where, QStringLiteral("must be an object with a string \"name\" and an array \"entries\""));
            return;
        }
        TSpan name{0, 0};
        // -1 means no "entries" array; a repeated key overwrites it, so the last one counts.
        qsizetype entries = -1; // of the last "entries" array
        bool hasName = false;
        qsizetype faultyEntry = 0; // of the last "entries", counting from 1
        // The section object is depth 2, its entries array 3 and each pair 4.
        Object(2, [&](QByteArrayView key) {
            if (key == "name") {
                // A non-string name is still consumed, and clears hasName even after an earlier
                // string "name".
                hasName = *FAt == '"';
                if (hasName)
                    name = String();
                else
                    Value(2);
            } else if (key == "entries") {
                // A repeated "entries" forgets the faults of the earlier one.
                faultyEntry = 0;
                entries = *FAt == '[' ? FAt - FBegin : -1;
                if (entries < 0) {
                    Value(2);
                    return;
                }
                qsizetype entry = 0;
                Array(3, [&] {
                    ++entry;
                    // Only the first faulty entry is kept for the message, counting from 1.
                    if (!Pair() && !faultyEntry)
                        faultyEntry = entry;
                });
            } else {
                Value(2);
            }
        });
        if (!hasName || entries < 0) {
            Shape(where, QStringLiteral("must be an object with a string \"name\" and an array \"entries\""));
        } else if (faultyEntry) {
            Shape(QStringLiteral("entry %1 of %2").arg(faultyEntry).arg(where),
                  QStringLiteral("must be a pair of strings [name, value]"));
        }
        // A faulty section is recorded too; its shape fault then makes Run throw, so such a list
        // is never returned.
        FSpans.Sections.push_back({name, entries});
    }

    // One element of a section's entries; true for a pair of strings.
    bool Pair()
    {
        // A pair that is not an array is still checked as JSON and counted as faulty.
        if (*FAt != '[') {
            Value(3);
            return false;
        }
        int count = 0;
        bool allStrings = true;
        Array(4, [&] {
            if (*FAt == '"') {
                String();
            } else {
                allStrings = false;
                Value(4);
            }
            ++count;
        });
        // ["a"] and ["a", "b", "c"] fail on count, ["a", 1] on allStrings.
        return count == 2 && allStrings;
    }

    const char* const FBegin;
    const char* FAt;
    const char* const FEnd;
    TJsonTableSpans FSpans;
    std::optional<QString> FShapeFault;
};

} // namespace

TJsonTableSpans ScanJsonTable(QByteArrayView json)
{
    try {
        return TScanner(json).Run();
    } catch (const TSyntaxError& e) {
        // A QJsonParseError is filled in only to get Qt's wording for the code.
        QJsonParseError error;
        error.error = e.Code;
        error.offset = int(e.Offset);
        throw ELingridError(
            QStringLiteral("input is not JSON: %1 at offset %2").arg(error.errorString()).arg(e.Offset));
    }
}

namespace {

// memchr returns null when c is absent; the walker calls it only where the scan has proved c is
// present.
const char* Find(const char* from, char c, const char* end)
{
    return static_cast<const char*>(std::memchr(from, c, size_t(end - from)));
}

} // namespace

// Starts just after the '[' that opens the section's entries array.
TJsonEntryWalker::TJsonEntryWalker(QByteArrayView json, const TJsonTableSpans::TSection& section)
    : FBegin(json.data()), FAt(json.data() + section.Entries + 1), FEnd(json.data() + json.size())
{
}

bool TJsonEntryWalker::Next(TSpan& name, TSpan& value)
{
    // The input is known to be sound: a pair opens with '[' and holds two strings.
    while (*FAt != '[' && *FAt != ']')
        ++FAt;
    if (*FAt == ']')
        return false;
    name = String();
    value = String();
    // Finds the pair's closing bracket past any whitespace, and the next line steps over it.
    SkipTo(']');
    ++FAt;
    return true;
}

TSpan TJsonEntryWalker::String()
{
    SkipTo('"');
    const char* const body = ++FAt;
    // The closing quote is the first one that no backslash escapes; memchr
    // finds both far faster than a loop over the bytes, and each byte is
    // looked at about twice however many escapes there are.
    const char* quote = Find(FAt, '"', FEnd);
    // Backslashes are looked for only before the current candidate quote.
    while (const char* escape = Find(FAt, '\\', quote)) {
        // Skips the backslash and the byte it escapes; when that byte was the candidate quote, FAt
        // passes it and the next quote becomes the candidate, so in a\"b" the quote after b
        // closes.
        FAt = escape + 2;
        if (FAt > quote)
            quote = Find(FAt, '"', FEnd);
    }
    FAt = quote;
    // The span leaves out both quotes, and FAt ends just after the closing one.
    return {body - FBegin, FAt++ - FBegin};
}

void TJsonEntryWalker::SkipTo(char c)
{
    FAt = Find(FAt, c, FEnd);
}
