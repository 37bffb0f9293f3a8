// A reader for the common language file, much faster than a general parser:
// it finds markup with memchr and decodes each text once, straight into the
// form the table stores. It checks every rule of well-formedness that such a
// file can break and gives up on anything else, so that the full reader,
// which reads the file again from its start, has the last word on every file
// that is not plain: its messages, line numbers and entity rules.
//
// The file is read in chunks. Each item (a tag at the top levels, a whole
// entry element, a comment) is parsed from its first byte once all of it has
// been read, and only then changes the table: an item that runs past the
// bytes read so far is parsed again when more are in.
#include "data/UFastLanguageFileReader.h"

#include "data/UContentHash.h"
#include "data/UEntryStore.h"
#include "data/UXmlRunDecoder.h"

#include <QIODevice>
#include <QStringView>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The item runs past the bytes read so far.
struct TNeedMore {};
// The file is not plain, or not well-formed: it goes to the full reader.
struct TNotPlain {};

// Bytes kept after the last one read: a zero byte that ends every scan, and
// room for the decoder reading ahead.
constexpr qsizetype Padding = 32;
// More attributes in one tag go to the full reader, so that checking them for
// repeats stays cheap.
constexpr int MaxAttributes = 16;

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Names are ASCII here; the full reader knows the rest of Unicode's name characters.
inline bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}

inline bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsSpaceOnly(const char* begin, const char* end)
{
    for (const char* p = begin; p < end; ++p)
        if (!IsSpace(*p))
            return false;
    return true;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != (b[i] | 0x20))
            return false;
    return true;
}

// A start tag as far as the reader needs it; its `name` attribute, decoded,
// is at the start of the reader's text room.
struct TTag {
    std::string_view Element; // in the buffer: valid within the item
    qsizetype NameLength = -1; // -1: no `name` attribute
    bool Empty = false;
};

class TPlainReader {
public:
    TPlainReader(QIODevice& device, TStrStrings& table, qsizetype chunkSize, TContentHash* hash)
        : FDevice(device), FHash(hash), FStore(table), FChunkSize(std::max<qsizetype>(chunkSize, 1)),
          FBuffer(size_t(FChunkSize + Padding))
    {
    }

    bool Read();

private:
    enum class TState { Start, Prolog, Root, Section, Epilog };

    const char* Bytes() const { return FBuffer.data(); }
    const char* End() const { return FBuffer.data() + FSize; }
    [[noreturn]] void Stop(const char* at) const;
    void Refill();

    bool Match(const char* p, std::string_view text) const;
    const char* Expect(const char* p, std::string_view text) const;
    const char* Find(const char* p, char c) const;
    const char* FindPair(const char* p, char first, char second) const;
    static const char* SkipSpace(const char* p);
    const char* SkipName(const char* p) const;
    template <TXmlRun Kind>
    qsizetype Decode(const char* begin, const char* end, qsizetype at);
    QString TextAt(qsizetype length) const;

    void Parse();
    bool AtEndTag(const char*& p) const;
    const char* Declaration(const char* p);
    std::string_view PseudoAttributeValue(const char*& p) const;
    const char* Comment(const char* p);
    const char* ProcessingInstruction(const char* p);
    const char* StartTag(const char* p, TTag& tag);
    const char* EndTag(const char* p, std::string_view element) const;
    const char* Entry(const char* p);

    QIODevice& FDevice;
    TContentHash* FHash;
    TEntryStore FStore;
    const qsizetype FChunkSize;
    std::vector<char> FBuffer;
    qsizetype FSize = 0; // bytes read and not yet dropped
    qsizetype FPos = 0;  // where the next item begins
    bool FEof = false;
    TState FState = TState::Start;
    std::string FRootElement;
    std::string FSectionElement;
    std::vector<char16_t> FText; // decoding room, reused
};

bool TPlainReader::Read()
{
    try {
        for (;;) {
            try {
                Parse();
                FStore.Finish();
                return true;
            } catch (const TNeedMore&) {
                Refill();
            }
        }
    } catch (const TNotPlain&) {
        return false;
    }
}

// What ends a scan at `at`: the end of the bytes read so far, or a byte that
// a plain document cannot have there.
void TPlainReader::Stop(const char* at) const
{
    if (at >= End() && !FEof)
        throw TNeedMore();
    throw TNotPlain();
}

// Drops the items read and reads at least a chunk more, and at least as much
// as the unfinished item holds, so that a huge item is parsed again only a
// few times.
void TPlainReader::Refill()
{
    const qsizetype keep = FSize - FPos;
    std::memmove(FBuffer.data(), FBuffer.data() + FPos, size_t(keep));
    FSize = keep;
    FPos = 0;
    const qsizetype want = std::max(FChunkSize, keep);
    if (qsizetype(FBuffer.size()) < keep + want + Padding)
        FBuffer.resize(size_t(keep + want + Padding));
    const qint64 n = FDevice.read(FBuffer.data() + FSize, want);
    if (n < 0)
        throw TNotPlain();
    if (FHash)
        FHash->Add(QByteArrayView(FBuffer.data() + FSize, n));
    FEof = n == 0;
    FSize += qsizetype(n);
    FBuffer[size_t(FSize)] = 0;
}

// Whether the bytes at p begin with text.
bool TPlainReader::Match(const char* p, std::string_view text) const
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (p[i] != text[i]) {
            if (p + i >= End() && !FEof)
                throw TNeedMore();
            return false;
        }
    }
    return true;
}

const char* TPlainReader::Expect(const char* p, std::string_view text) const
{
    for (size_t i = 0; i < text.size(); ++i)
        if (p[i] != text[i])
            Stop(p + i);
    return p + text.size();
}

const char* TPlainReader::Find(const char* p, char c) const
{
    if (const void* found = std::memchr(p, c, size_t(End() - p)))
        return static_cast<const char*>(found);
    Stop(End());
}

// The first place from p on where first is followed by second.
const char* TPlainReader::FindPair(const char* p, char first, char second) const
{
    for (;;) {
        p = Find(p, first);
        if (p[1] == second)
            return p;
        ++p;
    }
}

const char* TPlainReader::SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

// Past the name at p, which must not be cut off by the end of the bytes read.
const char* TPlainReader::SkipName(const char* p) const
{
    while (IsNameChar(*p))
        ++p;
    if (p == End())
        Stop(p);
    return p;
}

// Decodes the run [begin, end) into the text room at `at`; gives its length.
template <TXmlRun Kind>
qsizetype TPlainReader::Decode(const char* begin, const char* end, qsizetype at)
{
    const size_t room = size_t(at + XmlRunRoom(end - begin));
    if (FText.size() < room)
        FText.resize(room);
    const char16_t* decoded = DecodeXmlRun<Kind>(begin, end, FText.data() + at);
    if (!decoded)
        throw TNotPlain();
    return decoded - (FText.data() + at);
}

QString TPlainReader::TextAt(qsizetype length) const
{
    return QStringView(FText.data(), length).toString();
}

void TPlainReader::Parse()
{
    for (;;) {
        const char* p = Bytes() + FPos;
        switch (FState) {
        case TState::Start:
            p = Declaration(p);
            FState = TState::Prolog;
            break;
        case TState::Prolog:
        case TState::Epilog:
            p = SkipSpace(p);
            if (p == End() && FEof && FState == TState::Epilog)
                return;
            if (*p != '<')
                Stop(p);
            if (p[1] == '!') {
                p = Comment(p);
            } else if (p[1] == '?') {
                p = ProcessingInstruction(p);
            } else if (FState == TState::Prolog && IsNameStart(p[1])) {
                TTag tag;
                p = StartTag(p, tag);
                FRootElement = tag.Element;
                FState = tag.Empty ? TState::Epilog : TState::Root;
            } else {
                Stop(p + 1);
            }
            break;
        case TState::Root:
            if (AtEndTag(p)) {
                p = EndTag(p, FRootElement);
                FState = TState::Epilog;
            } else {
                TTag tag;
                p = StartTag(p, tag);
                if (tag.NameLength < 0)
                    throw TNotPlain();
                FStore.SectionDecoded(TextAt(tag.NameLength));
                if (!tag.Empty) {
                    FSectionElement = tag.Element;
                    FState = TState::Section;
                }
            }
            break;
        case TState::Section:
            if (AtEndTag(p)) {
                p = EndTag(p, FSectionElement);
                FState = TState::Root;
            } else {
                p = Entry(p);
            }
            break;
        }
        FPos = p - Bytes();
    }
}

// Moves p past the white space between the children of the document or a
// section element, which the reader drops, to the next tag: gives whether it
// is an end tag. Anything else there is for the full reader.
bool TPlainReader::AtEndTag(const char*& p) const
{
    p = SkipSpace(p);
    if (*p != '<')
        Stop(p);
    if (p[1] == '/')
        return true;
    if (!IsNameStart(p[1]))
        Stop(p + 1);
    return false;
}

// A byte-order mark and an XML declaration of version 1.0 in UTF-8.
const char* TPlainReader::Declaration(const char* p)
{
    if (Match(p, "\xEF\xBB\xBF"))
        p += 3;
    if (!Match(p, "<?xml"))
        return p;
    if (p + 5 == End())
        Stop(p + 5);
    // Such as <?xml-stylesheet: a processing instruction.
    if (IsNameChar(p[5]))
        return p;
    p = Expect(SkipSpace(p + 5), "version");
    if (PseudoAttributeValue(p) != "1.0")
        throw TNotPlain();
    bool space = IsSpace(*p);
    p = SkipSpace(p);
    if (space && Match(p, "encoding")) {
        p += 8;
        if (!EqualsIgnoringAsciiCase(PseudoAttributeValue(p), "UTF-8"))
            throw TNotPlain();
        space = IsSpace(*p);
        p = SkipSpace(p);
    }
    if (space && Match(p, "standalone")) {
        p += 10;
        const std::string_view standalone = PseudoAttributeValue(p);
        if (standalone != "yes" && standalone != "no")
            throw TNotPlain();
        p = SkipSpace(p);
    }
    return Expect(p, "?>");
}

// `= "value"` after a name of the XML declaration; p moves past it.
std::string_view TPlainReader::PseudoAttributeValue(const char*& p) const
{
    p = SkipSpace(Expect(SkipSpace(p), "="));
    const char quote = *p;
    if (quote != '"' && quote != '\'')
        Stop(p);
    const char* begin = ++p;
    p = SkipName(p);
    if (*p != quote)
        Stop(p);
    return {begin, size_t(p++ - begin)};
}

// A comment; anything else beginning with "<!" outside the document element
// (a document type declaration) is for the full reader.
const char* TPlainReader::Comment(const char* p)
{
    const char* begin = Expect(p, "<!--");
    const char* dashes = FindPair(begin, '-', '-');
    Decode<TXmlRun::Literal>(begin, dashes, 0);
    return Expect(dashes + 2, ">");
}

const char* TPlainReader::ProcessingInstruction(const char* p)
{
    const char* target = p + 2;
    if (!IsNameStart(*target))
        Stop(target);
    p = SkipName(target);
    // The target "xml" in any letter case is reserved.
    if (EqualsIgnoringAsciiCase(std::string_view(target, size_t(p - target)), "xml"))
        throw TNotPlain();
    if (Match(p, "?>"))
        return p + 2;
    if (!IsSpace(*p))
        Stop(p);
    const char* close = FindPair(p, '?', '>');
    Decode<TXmlRun::Literal>(p, close, 0);
    return close + 2;
}

// The start tag at p; the `name` attribute's value is decoded into the text
// room, the others only checked.
const char* TPlainReader::StartTag(const char* p, TTag& tag)
{
    const char* element = p + 1;
    p = SkipName(element);
    tag.Element = std::string_view(element, size_t(p - element));
    std::array<std::string_view, MaxAttributes> seen;
    int attributes = 0;
    for (;;) {
        const bool space = IsSpace(*p);
        p = SkipSpace(p);
        if (*p == '>')
            return p + 1;
        if (*p == '/') {
            tag.Empty = true;
            return Expect(p + 1, ">");
        }
        if (!space || !IsNameStart(*p))
            Stop(p);
        const char* nameBegin = p;
        p = SkipName(p);
        const std::string_view name(nameBegin, size_t(p - nameBegin));
        for (int i = 0; i < attributes; ++i)
            if (seen[size_t(i)] == name)
                throw TNotPlain();
        if (attributes == MaxAttributes)
            throw TNotPlain();
        seen[size_t(attributes++)] = name;
        p = SkipSpace(Expect(SkipSpace(p), "="));
        const char quote = *p;
        if (quote != '"' && quote != '\'')
            Stop(p);
        const char* close = Find(p + 1, quote);
        if (name == "name")
            tag.NameLength = Decode<TXmlRun::AttributeValue>(p + 1, close, 0);
        else
            Decode<TXmlRun::AttributeValue>(p + 1, close, std::max<qsizetype>(tag.NameLength, 0));
        p = close + 1;
    }
}

const char* TPlainReader::EndTag(const char* p, std::string_view element) const
{
    p = Expect(Expect(p, "</"), element);
    if (IsNameChar(*p))
        Stop(p);
    return Expect(SkipSpace(p), ">");
}

// An entry element with its content, stored as "name=value". White space
// next to a CDATA section, or alone, is no text node.
const char* TPlainReader::Entry(const char* p)
{
    TTag tag;
    p = StartTag(p, tag);
    if (tag.NameLength < 0)
        throw TNotPlain();
    const qsizetype at = tag.NameLength + 1;
    qsizetype valueLength = 0;
    if (!tag.Empty) {
        const char* markup = Find(p, '<');
        if (!IsSpaceOnly(p, markup)) {
            valueLength = Decode<TXmlRun::Text>(p, markup, at);
            p = markup;
        } else if (Match(markup, "<![CDATA[")) {
            const char* data = markup + 9;
            const char* close = FindPair(data, ']', ']');
            while (close[2] != '>')
                close = FindPair(close + 1, ']', ']');
            valueLength = Decode<TXmlRun::Literal>(data, close, at);
            p = SkipSpace(close + 3);
        } else {
            p = markup;
        }
        p = EndTag(p, tag.Element);
    }
    FText[size_t(tag.NameLength)] = u'=';
    FStore.AddDecoded(TextAt(at + valueLength), tag.NameLength);
    return p;
}

} // namespace

bool ReadPlainLanguageFile(QIODevice& device, TStrStrings& table, qsizetype chunkSize, TContentHash* hash)
{
    return TPlainReader(device, table, chunkSize, hash).Read();
}
