// Reading a language file into a section table, on expat.
//
// The file is read as a tree two levels below the document element, the way a
// document object model presents it, but in one streaming pass: an entry is
// handed to the store as soon as its element closes, and the store builds the
// table on a second thread. A file that turns out not to be well-formed must
// store nothing, so the store is stopped and the table cleared in that case.
#include "data/ULanguageFileReader.h"

#include "data/UEntryStore.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QFile>
#include <QStringDecoder>
#include <cstring>
// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <string>

namespace {

QString MissingNameMessage()
{
    return QStringLiteral("Could not convert variant of type (%1) into type (%2)")
        .arg(QStringLiteral("Null"), QStringLiteral("OleStr"));
}

QString NotSingleTextMessage()
{
    return QStringLiteral("Element does not contain a single text node");
}

bool IsXmlSpaceOnly(const char* s, int len)
{
    for (int i = 0; i < len; ++i)
        if (s[i] != ' ' && s[i] != '\n' && s[i] != '\t' && s[i] != '\r')
            return false;
    return true;
}

const char* FindNameAttribute(const XML_Char** atts)
{
    for (; *atts; atts += 2)
        if (std::strcmp(atts[0], "name") == 0)
            return atts[1];
    return nullptr;
}

// The first `count` characters (code points) of text.
QString FirstCharacters(QStringView text, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return text.left(i).toString();
}

// Text of line `number` (1-based) of the file, which holds the byte at
// errorOffset, decoded as the parser read it; a line ends at CR, LF or CR LF, as
// the parser counts lines. Reads no further than the error needs, so that a
// device or pipe without end cannot stall it.
QString LineOfFile(const QString& path, qint64 number, qint64 errorOffset, const QByteArray& declaredEncoding)
{
    QFile file(path);
    if (number < 1 || errorOffset < 0 || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(errorOffset + 256);
    auto encoding = QStringConverter::encodingForData(bytes, u'<');
    if (!encoding) {
        const QByteArray declared = declaredEncoding.toUpper();
        encoding = (declared == "ISO-8859-1" || declared == "US-ASCII") ? QStringConverter::Latin1
                                                                          : QStringConverter::Utf8;
    }
    QStringDecoder decode(*encoding);
    const QString text = decode(bytes);
    qsizetype start = 0;
    for (qint64 line = 1; line < number && start < text.size(); ++line) {
        while (start < text.size() && text[start] != u'\n' && text[start] != u'\r')
            ++start;
        if (start < text.size() && text[start] == u'\r' && start + 1 < text.size() && text[start + 1] == u'\n')
            ++start;
        ++start;
    }
    qsizetype end = start;
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return FirstCharacters(QStringView(text).mid(start, end - start), 40);
}

QString ParseErrorMessage(const QString& reason, qint64 line, const QString& source)
{
    return QStringLiteral("%1%2%3: %4%5%6")
        .arg(reason, QStringLiteral("\r\n"), QStringLiteral("Line"), QString::number(line),
             QStringLiteral("\r\n"), source);
}

enum class TNodeKind { Text, Cdata, Other };

// Child nodes by depth: depth 1 holds the document element's children (section
// nodes), depth 2 a section's children (entry nodes), depth 3 an entry's content.
class TReader {
public:
    explicit TReader(TStrStrings& table) : FTable(table), FStore(table), FParser(XML_ParserCreate(nullptr)) {}
    ~TReader() { XML_ParserFree(FParser); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    void Read(const QString& path);

private:
    void Setup();
    void Fail(const QString& message);
    void FlushText();
    void Node(TNodeKind kind, std::string* data);
    void CloseEntry();
    [[noreturn]] void ThrowParseError(const QString& path, const QString& reason, qint64 line, qint64 offset);

    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnEnd();
    void OnCharacters(const XML_Char* s, int len);
    bool IsReference();

    TStrStrings& FTable;
    TEntryStore FStore;
    XML_Parser FParser;
    int FDepth = 0;
    bool FFailed = false;
    QString FError;
    QString FAbortReason;
    QByteArray FDeclaredEncoding;

    // The open run of character data (a text node in the making).
    bool FInText = false;
    bool FTextSignificant = false;
    bool FInCdata = false;
    std::string FText;

    // Current section node and entry element.
    std::string FSection;
    bool FEntryHasName = false;
    std::string FEntryName;
    int FEntryChildren = 0;
    TNodeKind FEntryChildKind = TNodeKind::Other;
    std::string FEntryText;

    // Raw-markup probe, to tell a character reference from literal white space.
    bool FProbing = false;
    bool FProbeIsReference = false;
};

void TReader::Fail(const QString& message)
{
    if (!FFailed) {
        FFailed = true;
        FError = message;
    }
}

// A run of character data ends at any markup. Runs of literal white space are
// dropped like the DOM's non-preserved white space; a character reference
// (&#13;, &#32;) counts as content, so the writer can keep such values.
void TReader::FlushText()
{
    if (!FInText)
        return;
    FInText = false;
    if (FTextSignificant)
        Node(TNodeKind::Text, &FText);
    FText.clear();
}

void TReader::Node(TNodeKind kind, std::string* data)
{
    if (FFailed)
        return;
    if (FDepth == 1 || FDepth == 2) {
        // A section or entry node that is not an element has no attribute `name`.
        Fail(MissingNameMessage());
    } else if (FDepth == 3) {
        ++FEntryChildren;
        FEntryChildKind = kind;
        if (data)
            FEntryText.swap(*data);
    }
}

void TReader::OnStart(const XML_Char* name, const XML_Char** atts)
{
    Q_UNUSED(name);
    FlushText();
    if (!FFailed) {
        if (FDepth == 1) {
            if (const char* section = FindNameAttribute(atts))
                FSection = section;
            else
                Fail(MissingNameMessage());
        } else if (FDepth == 2) {
            const char* entry = FindNameAttribute(atts);
            FEntryHasName = entry != nullptr;
            FEntryName = entry ? entry : "";
            FEntryChildren = 0;
            FEntryText.clear();
        } else if (FDepth == 3) {
            Node(TNodeKind::Other, nullptr);
        }
    }
    ++FDepth;
}

void TReader::OnEnd()
{
    FlushText();
    --FDepth;
    if (FDepth == 2 && !FFailed)
        CloseEntry();
}

void TReader::CloseEntry()
{
    const bool hasText = FEntryChildren == 1 && FEntryChildKind != TNodeKind::Other;
    if (FEntryChildren != 0 && !hasText)
        return Fail(NotSingleTextMessage());
    if (!FEntryHasName)
        return Fail(MissingNameMessage());
    FStore.Add(FSection, FEntryName, hasText ? std::string_view(FEntryText) : std::string_view());
}

void TReader::OnCharacters(const XML_Char* s, int len)
{
    if (FInCdata) {
        if (FDepth == 3)
            FText.append(s, size_t(len));
        return;
    }
    if (!FInText) {
        FInText = true;
        FTextSignificant = false;
    }
    if (!FTextSignificant && (!IsXmlSpaceOnly(s, len) || IsReference()))
        FTextSignificant = true;
    if (FDepth == 3)
        FText.append(s, size_t(len));
}

bool TReader::IsReference()
{
    FProbing = true;
    FProbeIsReference = false;
    XML_DefaultCurrent(FParser);
    FProbing = false;
    return FProbeIsReference;
}

void TReader::Setup()
{
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(
        FParser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            static_cast<TReader*>(self)->OnStart(name, atts);
        },
        [](void* self, const XML_Char*) { static_cast<TReader*>(self)->OnEnd(); });
    XML_SetCharacterDataHandler(FParser, [](void* self, const XML_Char* s, int len) {
        static_cast<TReader*>(self)->OnCharacters(s, len);
    });
    XML_SetCdataSectionHandler(
        FParser,
        [](void* self) {
            auto* r = static_cast<TReader*>(self);
            r->FlushText();
            r->FInCdata = true;
        },
        [](void* self) {
            auto* r = static_cast<TReader*>(self);
            r->FInCdata = false;
            r->Node(TNodeKind::Cdata, &r->FText);
            r->FText.clear();
        });
    XML_SetCommentHandler(FParser, [](void* self, const XML_Char*) {
        auto* r = static_cast<TReader*>(self);
        r->FlushText();
        r->Node(TNodeKind::Other, nullptr);
    });
    XML_SetProcessingInstructionHandler(FParser, [](void* self, const XML_Char*, const XML_Char*) {
        auto* r = static_cast<TReader*>(self);
        r->FlushText();
        r->Node(TNodeKind::Other, nullptr);
    });
    XML_SetDefaultHandlerExpand(FParser, [](void* self, const XML_Char* s, int len) {
        auto* r = static_cast<TReader*>(self);
        if (r->FProbing)
            r->FProbeIsReference = len > 0 && s[0] == '&';
    });
    XML_SetXmlDeclHandler(FParser, [](void* self, const XML_Char*, const XML_Char* encoding, int) {
        if (encoding)
            static_cast<TReader*>(self)->FDeclaredEncoding = encoding;
    });
    // Nothing outside the file is ever loaded: a reference to an external entity
    // is an error, and so is a reference to an entity that was never declared.
    XML_SetParamEntityParsing(FParser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(
        FParser, [](XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
            return int(XML_STATUS_ERROR);
        });
    XML_SetSkippedEntityHandler(FParser, [](void* self, const XML_Char*, int) {
        auto* r = static_cast<TReader*>(self);
        r->FAbortReason = QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
        XML_StopParser(r->FParser, XML_FALSE);
    });
    // Entity expansion stays bounded (the library's default factor, stated here on purpose).
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(FParser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(FParser, 8u << 20);
}

void TReader::ThrowParseError(const QString& path, const QString& reason, qint64 line, qint64 offset)
{
    FStore.Abandon();
    FTable.Clear();
    throw ELingridError(ParseErrorMessage(reason, line, LineOfFile(path, line, offset, FDeclaredEncoding)));
}

void TReader::Read(const QString& path)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowParseError(path, QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()), 0, -1);
    constexpr int ChunkSize = 1 << 18;
    for (;;) {
        void* buffer = XML_GetBuffer(FParser, ChunkSize);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 n = file.read(static_cast<char*>(buffer), ChunkSize);
        if (n < 0)
            ThrowParseError(path, QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()),
                            qint64(XML_GetCurrentLineNumber(FParser)), -1);
        if (XML_ParseBuffer(FParser, int(n), n == 0) != XML_STATUS_OK) {
            const XML_Error code = XML_GetErrorCode(FParser);
            const QString reason = (code == XML_ERROR_ABORTED && !FAbortReason.isEmpty())
                                       ? FAbortReason
                                       : QString::fromUtf8(XML_ErrorString(code));
            ThrowParseError(path, reason, qint64(XML_GetCurrentLineNumber(FParser)),
                            qint64(XML_GetCurrentByteIndex(FParser)));
        }
        if (n == 0)
            break;
    }
    FStore.Finish();
    if (FFailed)
        throw ELingridError(FError);
}

} // namespace

void ReadLanguageFile(const QString& path, TStrStrings& table)
{
    TReader(table).Read(path);
}
