// Reading a language file into a section table, on expat, unless the fast
// reader can read it.
//
// The file is read as a tree two levels below the document element, the way a
// document object model presents it, but in one streaming pass: an entry is
// stored as soon as its element closes. A file that turns out not to be
// well-formed must store nothing, so the table is cleared in that case.
#include "data/ULanguageFileReader.h"

#include "data/UEntryStore.h"
#include "data/UErrorLine.h"
#include "data/UFastLanguageFileReader.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QFile>
#include <cstring>
#include <new>
#include <optional>
// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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

bool IsPredefinedEntity(std::string_view name)
{
    return name == "lt" || name == "gt" || name == "amp" || name == "apos" || name == "quot";
}

const char* FindNameAttribute(const XML_Char** atts)
{
    for (; *atts; atts += 2)
        if (std::strcmp(atts[0], "name") == 0)
            return atts[1];
    return nullptr;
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
    TReader(TStrStrings& table, TLanguageReader reader)
        : FTable(table), FReader(reader), FStore(table), FParser(XML_ParserCreate(nullptr))
    {
    }
    ~TReader() { XML_ParserFree(FParser); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    void Read(const QString& path);

private:
    void Setup();
    // Runs a handler's work unless parsing was stopped; an allocation failure
    // stops it, since no exception may pass through the parser.
    template <typename F>
    void Guarded(F&& work);
    void Stop(const QString& reason);
    void MarkEvent();
    void Fail(const QString& message);
    void FlushText();
    void Node(TNodeKind kind, std::string* data);
    void CloseEntry();
    [[noreturn]] void ThrowParseError(const QString& reason, qint64 line, qint64 offset);

    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnXmlDecl(const XML_Char* encoding);
    void OnEntityDecl(const XML_Char* name, bool isParameter, const XML_Char* value, int length);
    void OnAttlistPiece(std::string_view piece);
    bool ReachesUndeclaredEntity(std::string_view text);
    void OnEnd();
    void OnCharacters(const XML_Char* s, int len);
    bool IsReference();

    TStrStrings& FTable;
    const TLanguageReader FReader;
    TEntryStore FStore;
    XML_Parser FParser;
    int FDepth = 0;
    bool FFailed = false;
    QString FError;
    bool FStopped = false;
    bool FOutOfMemory = false;
    QString FStopReason;
    QByteArray FDeclaredEncoding;
    TErrorLine FErrorLine;
    qint64 FLastEvent = 0; // no error comes before the latest event

    // The open run of character data (a text node in the making).
    bool FInText = false;
    bool FTextSignificant = false;
    bool FInCdata = false;
    std::string FText;

    // Current entry element.
    bool FEntryHasName = false;
    std::string FEntryName;
    int FEntryChildren = 0;
    TNodeKind FEntryChildKind = TNodeKind::Other;
    std::string FEntryText;

    // Raw-markup probe, to tell a character reference from literal white space.
    bool FProbing = false;
    bool FProbeIsReference = false;

    // With an external subset the parser skips an undeclared entity in an
    // attribute value without telling any handler, so the raw start tags and
    // attribute-list declarations (for default values) are checked against the
    // general entities the document declared (replacement text, none for an
    // external entity).
    struct TEntity {
        std::optional<std::string> Text;
        bool Visited = false;
    };
    bool FCheckAttributeReferences = false;
    std::unordered_map<std::string, TEntity> FEntities;
    bool FCapturingTag = false;
    std::string FRawTag;
    bool FInAttlist = false;
    std::string FAttlist;
};

template <typename F>
void TReader::Guarded(F&& work)
{
    if (FStopped)
        return;
    try {
        work();
    } catch (const std::bad_alloc&) {
        FOutOfMemory = true;
        Stop({});
    }
}

void TReader::Stop(const QString& reason)
{
    if (FStopped)
        return;
    FStopped = true;
    FStopReason = reason;
    XML_StopParser(FParser, XML_FALSE);
}

void TReader::MarkEvent()
{
    FLastEvent = qint64(XML_GetCurrentByteIndex(FParser));
}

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
    MarkEvent();
    if (FCheckAttributeReferences && *atts) {
        FRawTag.clear();
        FCapturingTag = true;
        XML_DefaultCurrent(FParser);
        FCapturingTag = false;
        if (ReachesUndeclaredEntity(FRawTag))
            return Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY)));
    }
    FlushText();
    if (!FFailed) {
        if (FDepth == 1) {
            if (const char* section = FindNameAttribute(atts)) {
                FStore.Section(section);
            } else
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
    MarkEvent();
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
    FStore.Add(FEntryName, hasText ? std::string_view(FEntryText) : std::string_view());
}

void TReader::OnCharacters(const XML_Char* s, int len)
{
    MarkEvent();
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

// References in attribute values, followed into the replacement texts of the
// entities they name; each entity is looked into once per document.
bool TReader::ReachesUndeclaredEntity(std::string_view text)
{
    std::vector<std::string_view> pending{text};
    while (!pending.empty()) {
        const std::string_view t = pending.back();
        pending.pop_back();
        for (size_t amp = t.find('&'); amp != std::string_view::npos; amp = t.find('&', amp + 1)) {
            const size_t semicolon = t.find(';', amp);
            if (semicolon == std::string_view::npos)
                break;
            const std::string_view name = t.substr(amp + 1, semicolon - amp - 1);
            if (name.empty() || name[0] == '#' || IsPredefinedEntity(name))
                continue;
            const auto entity = FEntities.find(std::string(name));
            if (entity == FEntities.end())
                return true;
            if (entity->second.Visited)
                continue;
            entity->second.Visited = true;
            if (entity->second.Text)
                pending.push_back(*entity->second.Text);
        }
    }
    return false;
}

void TReader::OnXmlDecl(const XML_Char* encoding)
{
    if (!encoding)
        return;
    FDeclaredEncoding = encoding;
    // A UTF-8 byte-order mark fixes the encoding; a declaration naming another
    // one contradicts it, which XML makes a fatal error.
    if (std::string_view(FErrorLine.FirstBytes()).starts_with("\xEF\xBB\xBF")
        && qstricmp(encoding, "UTF-8") != 0)
        Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_INCORRECT_ENCODING)));
}

// The parser keeps only the first declaration of a name, and none after a
// reference to a parameter entity it did not read; it reports exactly those.
void TReader::OnEntityDecl(const XML_Char* name, bool isParameter, const XML_Char* value, int length)
{
    if (isParameter)
        return;
    TEntity entity;
    if (value)
        entity.Text.emplace(value, size_t(length));
    FEntities.try_emplace(name, std::move(entity));
}

// A declaration reaches the default handler token by token; outside its
// literals it cannot hold a '&'.
void TReader::OnAttlistPiece(std::string_view piece)
{
    if (!FInAttlist) {
        FInAttlist = true;
        FAttlist.clear();
    }
    FAttlist += piece;
    if (piece != ">")
        return;
    FInAttlist = false;
    if (ReachesUndeclaredEntity(FAttlist))
        Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY)));
}

void TReader::Setup()
{
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(
        FParser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            auto* r = static_cast<TReader*>(self);
            r->Guarded([&] { r->OnStart(name, atts); });
        },
        [](void* self, const XML_Char*) {
            auto* r = static_cast<TReader*>(self);
            r->Guarded([&] { r->OnEnd(); });
        });
    XML_SetCharacterDataHandler(FParser, [](void* self, const XML_Char* s, int len) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] { r->OnCharacters(s, len); });
    });
    XML_SetCdataSectionHandler(
        FParser,
        [](void* self) {
            auto* r = static_cast<TReader*>(self);
            r->Guarded([&] {
                r->FlushText();
                r->FInCdata = true;
            });
        },
        [](void* self) {
            auto* r = static_cast<TReader*>(self);
            r->Guarded([&] {
                r->FInCdata = false;
                r->Node(TNodeKind::Cdata, &r->FText);
                r->FText.clear();
            });
        });
    XML_SetCommentHandler(FParser, [](void* self, const XML_Char*) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] {
            r->MarkEvent();
            r->FlushText();
            r->Node(TNodeKind::Other, nullptr);
        });
    });
    XML_SetProcessingInstructionHandler(FParser, [](void* self, const XML_Char*, const XML_Char*) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] {
            r->MarkEvent();
            r->FlushText();
            r->Node(TNodeKind::Other, nullptr);
        });
    });
    XML_SetDefaultHandlerExpand(FParser, [](void* self, const XML_Char* s, int len) {
        auto* r = static_cast<TReader*>(self);
        if (r->FProbing)
            r->FProbeIsReference = len > 0 && s[0] == '&';
        else if (r->FCapturingTag)
            r->FRawTag.append(s, size_t(len)); // within OnStart, which is guarded
        else if (r->FInAttlist || std::string_view(s, size_t(len)) == "<!ATTLIST")
            r->Guarded([&] { r->OnAttlistPiece(std::string_view(s, size_t(len))); });
    });
    XML_SetXmlDeclHandler(FParser, [](void* self, const XML_Char*, const XML_Char* encoding, int) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] { r->OnXmlDecl(encoding); });
    });
    XML_SetStartDoctypeDeclHandler(FParser, [](void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<TReader*>(self)->FCheckAttributeReferences = true;
    });
    XML_SetEntityDeclHandler(FParser, [](void* self, const XML_Char* name, int isParameter, const XML_Char* value,
                                         int length, const XML_Char*, const XML_Char*, const XML_Char*,
                                         const XML_Char*) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] { r->OnEntityDecl(name, isParameter != 0, value, length); });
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
        r->Guarded([&] { r->Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY))); });
    });
    // Entity expansion stays bounded (the library's default factor, stated here on purpose).
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(FParser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(FParser, 8u << 20);
}

void TReader::ThrowParseError(const QString& reason, qint64 line, qint64 offset)
{
    FTable.Clear();
    throw ELingridError(ParseErrorMessage(reason, line, FErrorLine.LineAt(offset, FDeclaredEncoding)));
}

void TReader::Read(const QString& path)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowParseError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()), 0, -1);
    // A file that is not plain is read again from its start, here; a pipe
    // gives its bytes only once, so it is read here alone.
    if (FReader == TLanguageReader::Fastest && !file.isSequential()) {
        if (ReadPlainLanguageFile(file, FTable))
            return;
        FTable.Clear();
        if (!file.seek(0))
            ThrowParseError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()), 0, -1);
    }
    constexpr int ChunkSize = 1 << 18;
    for (;;) {
        void* buffer = XML_GetBuffer(FParser, ChunkSize);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 n = file.read(static_cast<char*>(buffer), ChunkSize);
        if (n < 0)
            ThrowParseError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()),
                            qint64(XML_GetCurrentLineNumber(FParser)), -1);
        FErrorLine.Append(static_cast<const char*>(buffer), n);
        if (XML_ParseBuffer(FParser, int(n), n == 0) != XML_STATUS_OK) {
            const XML_Error code = XML_GetErrorCode(FParser);
            if (FOutOfMemory || code == XML_ERROR_NO_MEMORY)
                throw std::bad_alloc();
            const QString reason = (code == XML_ERROR_ABORTED && !FStopReason.isEmpty())
                                       ? FStopReason
                                       : QString::fromUtf8(XML_ErrorString(code));
            ThrowParseError(reason, qint64(XML_GetCurrentLineNumber(FParser)),
                            qint64(XML_GetCurrentByteIndex(FParser)));
        }
        if (n == 0)
            break;
        FErrorLine.Forget(FLastEvent);
    }
    FStore.Finish();
    if (FFailed)
        throw ELingridError(FError);
}

} // namespace

void ReadLanguageFile(const QString& path, TStrStrings& table, TLanguageReader reader)
{
    try {
        TReader(table, reader).Read(path);
    } catch (const std::bad_alloc&) {
        // What was stored is a part of the file that no one asked for; giving
        // it back makes room for the message.
        table.Clear();
        throw ELingridError(NotEnoughMemoryMessage(path));
    }
}
