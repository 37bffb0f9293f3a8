/*
 * Splits a text into word, placeholder and punctuation tokens. TTokenizer first gets the
 * placeholder spans from ScanMarks and then walks the text one code point at a time. A placeholder
 * is taken whole once the walk reaches its start. Each Han or kana character is a word of its own,
 * a run of word characters is a word with a case-folded key and no accelerator "&", spaces are
 * skipped, and anything else gathers into a punctuation run. Word and punctuation runs end at the
 * next placeholder. IndexedWords joins the distinct word keys for the full-text index.
 */
#include "memory/UMemoryText.h"

#include "check/UTextMarks.h"

#include <QSet>

namespace {

// A character of a script written without spaces, which is a word by itself.
bool IsSingleCharacterWord(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        return false;
    }
}

bool IsWordCharacter(char32_t c)
{
    // Marks count as word characters, so combining accents stay inside their word.
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// The character at pos and how many units it takes.
char32_t CodePointAt(QStringView text, qsizetype pos, qsizetype& units)
{
    const QChar c = text[pos];
    // An unpaired surrogate is taken as one unit with its own value.
    if (c.isHighSurrogate() && pos + 1 < text.size() && text[pos + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[pos + 1]);
    }
    units = 1;
    return c.unicode();
}

// An accelerator mark: "&" before a word character ("&&" is a literal ampersand).
bool IsAcceleratorAt(QStringView text, qsizetype pos)
{
    // An "&" at the very end is not a mark. Neither is "&" before an ideograph or kana, which
    // stays punctuation. In "&&x" the first "&" is followed by "&", which is not a word character.
    if (text[pos] != u'&' || pos + 1 >= text.size())
        return false;
    qsizetype units = 0;
    const char32_t next = CodePointAt(text, pos + 1, units);
    return IsWordCharacter(next) && !IsSingleCharacterWord(next);
}

class TTokenizer {
public:
    explicit TTokenizer(QStringView text) : FText(text)
    {
        TTextMarks marks;
        ScanMarks(text, marks);
        // Spans are stored as offsets from the start of text. Run uses them in sequence and takes
        // one only when pos equals the next start.
        for (QStringView p : marks.Placeholders)
            FPlaceholders.push_back({p.data() - text.data(), p.size()});
    }

    std::vector<TMemoryToken> Run()
    {
        qsizetype pos = 0;
        while (pos < FText.size()) {
            if (FNext < FPlaceholders.size() && FPlaceholders[FNext].first == pos) {
                const auto [start, length] = FPlaceholders[FNext++];
                // A placeholder's key is its text unchanged, so case differences in placeholders
                // count.
                FTokens.push_back({TTokenKind::Placeholder, start, length, FText.mid(start, length).toString()});
                pos = start + length;
                continue;
            }
            qsizetype units = 0;
            const char32_t c = CodePointAt(FText, pos, units);
            if (IsSingleCharacterWord(c)) {
                // A one-character word is case-folded too, although that changes nothing for
                // ideographs and kana.
                FTokens.push_back({TTokenKind::Word, pos, units, FText.mid(pos, units).toString().toCaseFolded()});
                pos += units;
            } else if (IsWordCharacter(c) || IsAcceleratorAt(FText, pos)) {
                pos = Word(pos);
            } else if (QChar::isSpace(c)) {
                pos += units;
            } else {
                // The first character here is never a break condition, so Punctuation always takes
                // at least one character and the loop moves on.
                pos = Punctuation(pos);
            }
        }
        // FTokens is moved out, so Run gives its tokens only once per tokenizer.
        return std::move(FTokens);
    }

private:
    // The end of the text counts as the limit when no placeholder remains.
    qsizetype PlaceholderStart() const
    {
        return FNext < FPlaceholders.size() ? FPlaceholders[FNext].first : FText.size();
    }

    qsizetype Word(qsizetype start)
    {
        QString key;
        qsizetype pos = start;
        const qsizetype end = PlaceholderStart();
        while (pos < end) {
            // The "&" is passed over but stays inside the token's span, so "E&xit" gives key
            // "exit" with Length 5.
            if (IsAcceleratorAt(FText, pos)) {
                ++pos;
                continue;
            }
            qsizetype units = 0;
            const char32_t c = CodePointAt(FText, pos, units);
            // An ideograph ends a running word: "abc漢" gives the words "abc" and "漢".
            if (!IsWordCharacter(c) || IsSingleCharacterWord(c))
                break;
            key.append(FText.mid(pos, units));
            pos += units;
        }
        FTokens.push_back({TTokenKind::Word, start, pos - start, key.toCaseFolded()});
        return pos;
    }

    qsizetype Punctuation(qsizetype start)
    {
        qsizetype pos = start;
        const qsizetype end = PlaceholderStart();
        while (pos < end) {
            // "&&" is one literal ampersand, never the mark before a word.
            if (FText.mid(pos).startsWith(u"&&")) {
                pos += 2;
                continue;
            }
            qsizetype units = 0;
            const char32_t c = CodePointAt(FText, pos, units);
            // The run stops before an accelerator, so ":&File" splits into ":" and the word
            // "file".
            if (QChar::isSpace(c) || IsWordCharacter(c) || IsAcceleratorAt(FText, pos))
                break;
            pos += units;
        }
        FTokens.push_back({TTokenKind::Punctuation, start, pos - start, FText.mid(start, pos - start).toString()});
        return pos;
    }

    QStringView FText;
    std::vector<std::pair<qsizetype, qsizetype>> FPlaceholders; // start, length
    size_t FNext = 0;
    std::vector<TMemoryToken> FTokens;
};

} // namespace

std::vector<TMemoryToken> MemoryTokens(QStringView text)
{
    return TTokenizer(text).Run();
}

// Keeps the order of first appearance. For example, "Save, save it" gives "save it".
QString IndexedWords(QStringView text)
{
    QString words;
    QSet<QString> seen;
    for (const TMemoryToken& token : MemoryTokens(text)) {
        if (token.Kind != TTokenKind::Word || seen.contains(token.Key))
            continue;
        seen.insert(token.Key);
        if (!words.isEmpty())
            words += u' ';
        words += token.Key;
    }
    return words;
}
