// Writing a section table as a compact UTF-8 language file.
//
// Hand-written rather than through a generic XML writer: it is much faster, and
// it escapes exactly what the reader needs to give every value back unchanged.
#include "data/ULanguageFileWriter.h"

#include "data/UFileStore.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QByteArray>
#include <cstring>

namespace {

// A character that XML 1.0 cannot hold, met while writing.
struct TUnwritable {
    char32_t Code;
};

bool IsXmlSpaceOnly(QStringView text)
{
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    return true;
}

bool NeedsNoEscape(char16_t c, bool attribute)
{
    return c >= 0x20 && c < 0x80 && c != u'&' && c != u'<' && c != u'>' && (c != u'"' || !attribute);
}

// The file's UTF-8 text, handed to the sink a block at a time.
class TUtf8Out {
public:
    explicit TUtf8Out(const TByteSink& sink) : FSink(sink), FBuffer(FlushBytes, Qt::Uninitialized) {}

    void Raw(const char* text) { Raw(text, std::strlen(text)); }
    void Raw(const char* text, size_t n)
    {
        std::memcpy(Room(n), text, n);
        FUsed += n;
    }
    // Text or attribute value, escaped; throws TUnwritable.
    void Escaped(QStringView text, bool attribute);
    // Hands what is left to the sink.
    void Flush()
    {
        FSink(QByteArrayView(FBuffer.constData(), qsizetype(FUsed)));
        FUsed = 0;
    }

private:
    static constexpr qsizetype FlushBytes = 1 << 16;
    static constexpr qsizetype Block = 4096;
    static constexpr size_t MaxBytesPerUnit = 6; // "&quot;"

    char* Room(size_t n)
    {
        if (FUsed + n > size_t(FBuffer.size())) {
            Flush();
            if (n > size_t(FBuffer.size()))
                FBuffer.resize(qsizetype(n));
        }
        return FBuffer.data() + FUsed;
    }

    const TByteSink& FSink;
    QByteArray FBuffer;
    size_t FUsed = 0;
};

void TUtf8Out::Escaped(QStringView text, bool attribute)
{
    const char16_t* s = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const qsizetype blockEnd = std::min(size, i + Block);
        char* const begin = Room(size_t(blockEnd - i + 1) * MaxBytesPerUnit);
        char* out = begin;
        auto put = [&out](const char* lit, size_t n) {
            std::memcpy(out, lit, n);
            out += n;
        };
        while (i < blockEnd) {
            // Runs that need no escaping, most of any text, are copied without the switch below.
            while (i < blockEnd && NeedsNoEscape(s[i], attribute))
                *out++ = char(s[i++]);
            if (i == blockEnd)
                break;
            const char16_t c = s[i++];
            if (c < 0x80) {
                switch (c) {
                case u'&': put("&amp;", 5); break;
                case u'<': put("&lt;", 4); break;
                case u'>': put("&gt;", 4); break;
                case u'"':
                    if (attribute)
                        put("&quot;", 6);
                    else
                        *out++ = '"';
                    break;
                // Attribute values lose literal tabs and line breaks to normalisation,
                // and a literal CR becomes LF anywhere; references keep them.
                case u'\r': put("&#13;", 5); break;
                case u'\n':
                    if (attribute)
                        put("&#10;", 5);
                    else
                        *out++ = '\n';
                    break;
                case u'\t':
                    if (attribute)
                        put("&#9;", 4);
                    else
                        *out++ = '\t';
                    break;
                default:
                    if (c < 0x20)
                        throw TUnwritable{c};
                    *out++ = char(c);
                }
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                if (!QChar::isHighSurrogate(c) || i == size || !QChar::isLowSurrogate(s[i]))
                    throw TUnwritable{c};
                const char32_t u = QChar::surrogateToUcs4(c, s[i++]);
                *out++ = char(0xF0 | (u >> 18));
                *out++ = char(0x80 | ((u >> 12) & 0x3F));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                if (c == 0xFFFE || c == 0xFFFF)
                    throw TUnwritable{c};
                *out++ = char(0xE0 | (c >> 12));
                *out++ = char(0x80 | ((c >> 6) & 0x3F));
                *out++ = char(0x80 | (c & 0x3F));
            }
        }
        FUsed += size_t(out - begin);
    }
}

// A name for a message: characters that cannot be shown become U+FFFD.
QString Printable(QString name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate();
        if (pair)
            ++i;
        else if ((c < 0x20 && c != u'\t') || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            name[i] = QChar::ReplacementCharacter;
    }
    return name;
}

QString CodeText(char32_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

void Write(const TStrStrings& table, const TByteSink& sink)
{
    TUtf8Out out(sink);
    out.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>");
    for (int s = 0; s < table.SectionCount(); ++s) {
        const QString section = table.SectionName(s);
        try {
            out.Raw("<section name=\"");
            out.Escaped(section, true);
            out.Raw("\">");
        } catch (const TUnwritable& bad) {
            throw ELingridError(QStringLiteral("Cannot save section \"%1\": its name contains the character "
                                               "%2, which a language file cannot hold.")
                                    .arg(Printable(section), CodeText(bad.Code)));
        }
        const TEntryList& entries = table.EntriesAt(s);
        for (int i = 0; i < entries.Count(); ++i) {
            const QStringView name = entries.NameViewAt(i);
            const QStringView value = entries.ValueViewAt(i);
            bool inName = true;
            try {
                out.Raw("<entry name=\"");
                out.Escaped(name, true);
                out.Raw("\">");
                inName = false;
                // A value of white space alone would be dropped with the layout white
                // space on reading: CDATA keeps it. CDATA cannot keep a CR, but the
                // reader keeps a text run that holds a character reference.
                const bool cdata = !value.isEmpty() && IsXmlSpaceOnly(value) && !value.contains(u'\r');
                if (cdata)
                    out.Raw("<![CDATA[");
                out.Escaped(value, false);
                out.Raw(cdata ? "]]></entry>" : "</entry>");
            } catch (const TUnwritable& bad) {
                throw ELingridError(QStringLiteral("Cannot save entry \"%1\" of section \"%2\": its %3 contains "
                                                   "the character %4, which a language file cannot hold.")
                                        .arg(Printable(name.toString()), Printable(section),
                                             inName ? QStringLiteral("name") : QStringLiteral("text"),
                                             CodeText(bad.Code)));
            }
        }
        out.Raw("</section>");
    }
    out.Raw("</settings>\n");
    out.Flush();
}

} // namespace

void WriteLanguageFile(const QString& path, const TStrStrings& table)
{
    if (path.isEmpty())
        throw ELingridError(QStringLiteral("FileName cannot be blank"));
    // A character that cannot be written fails the save before the file changes
    // (StoreFile keeps the old contents when this throws).
    StoreFile(path, [&table](const TByteSink& sink) { Write(table, sink); });
}
