// Reading a language file into a section table, on expat, unless the fast
// reader can read it.
//
// The file is read as a tree two levels below the document element, the way a
// document object model presents it, but in one streaming pass: an entry is
// stored as soon as its element closes. A file that turns out not to be
// well-formed must store nothing, so the table is cleared in that case.
#include "data/ULanguageFileReader.h"

#include "data/UContentHash.h"
#include "data/UDeclaredEntities.h"
#include "data/UEntryStore.h"
#include "data/UErrorLine.h"
#include "data/UFastLanguageFileReader.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "data/UExpatGuard.h"
#include "data/URegularFile.h"
#include "data/UUnfinishedSaves.h"

#include <QFile>
#include <cstring>
#include <expat.h>
#include <new>
#include <string>
#include <string_view>

namespace {

// What the readers ask of the file at a time.
constexpr int ChunkSize = 1 << 18;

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

// Where a node lies: line and column from 1.
struct TNodePlace {
    qint64 Line = 0;
    qint64 Column = 0;
};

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
    TReader(TStrStrings& table, TLanguageReader reader, TContentHash* hash)
        : FTable(table), FReader(reader), FHash(hash), FStore(table), FParser(XML_ParserCreate(nullptr))
    {
    }
    ~TReader() { XML_ParserFree(FParser); }
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;

    void Read(const QString& path, TReadable readable);

private:
    void Setup();
    template <typename F>
    void Guarded(F&& work)
    {
        FStop.Guarded(std::forward<F>(work));
    }
    void Stop(const QString& reason) { FStop.Stop(reason); }
    void MarkEvent();
    // The parser's position, worked out on demand: only faults need it.
    TNodePlace Here() const;
    void Fail(const QString& message, TNodePlace place);
    void FlushText();
    void Node(TNodeKind kind, std::string* data);
    void CloseEntry();
    [[noreturn]] void ThrowParseError(const QString& reason, TNodePlace place, qint64 offset);
    [[noreturn]] void ThrowFileError(const QString& message, const QString& reason);

    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnXmlDecl(const XML_Char* encoding);
    void OnAttlistPiece(std::string_view piece);
    void OnEnd();
    void OnCharacters(const XML_Char* s, int len);
    bool IsReference();

    TStrStrings& FTable;
    const TLanguageReader FReader;
    TContentHash* const FHash;
    TEntryStore FStore;
    XML_Parser FParser;
    QString FPath;
    int FDepth = 0;
    bool FFailed = false;
    QString FError;
    TNodePlace FErrorPlace;
    TParserStop FStop{FParser};
    QByteArray FDeclaredEncoding;
    TErrorLine FErrorLine;
    qint64 FLastEvent = 0; // no error comes before the latest event

    // The open run of character data (a text node in the making).
    bool FInText = false;
    bool FTextSignificant = false;
    bool FInCdata = false;
    std::string FText;
    // Where a text or CDATA node that cannot stand where it is begins.
    std::optional<TNodePlace> FStrayNodePlace;

    // Current entry element.
    bool FEntryHasName = false;
    std::string FEntryName;
    int FEntryChildren = 0;
    TNodeKind FEntryChildKind = TNodeKind::Other;
    std::string FEntryText;
    TNodePlace FEntryPlace;        // of a start tag without name
    TNodePlace FEntryContentPlace; // of the node that makes the content more than one text

    // Raw-markup probe, to tell a character reference from literal white space.
    bool FProbing = false;
    bool FProbeIsReference = false;

    // With an external subset the raw start tags and attribute-list
    // declarations are checked for undeclared entities.
    bool FCheckAttributeReferences = false;
    TDeclaredEntities FEntities;
    bool FCapturingTag = false;
    std::string FRawTag;
    TAttlistCheck FAttlist;
};

void TReader::MarkEvent()
{
    FLastEvent = qint64(XML_GetCurrentByteIndex(FParser));
}

TNodePlace TReader::Here() const
{
    return {qint64(XML_GetCurrentLineNumber(FParser)), qint64(XML_GetCurrentColumnNumber(FParser)) + 1};
}

void TReader::Fail(const QString& message, TNodePlace place)
{
    if (!FFailed) {
        FFailed = true;
        FError = message;
        FErrorPlace = place;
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
    FStrayNodePlace.reset();
}

void TReader::Node(TNodeKind kind, std::string* data)
{
    if (FFailed)
        return;
    if (FDepth == 1 || FDepth == 2) {
        // A section or entry node that is not an element has no attribute `name`.
        Fail(MissingNameMessage(), FStrayNodePlace ? *FStrayNodePlace : Here());
    } else if (FDepth == 3) {
        ++FEntryChildren;
        FEntryChildKind = kind;
        if (FEntryChildren == 2 || (FEntryChildren == 1 && kind == TNodeKind::Other))
            FEntryContentPlace = Here();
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
        if (FEntities.ReachUndeclared(FRawTag))
            return Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY)));
    }
    FlushText();
    if (!FFailed) {
        if (FDepth == 1) {
            if (const char* section = FindNameAttribute(atts)) {
                FStore.Section(section);
            } else
                Fail(MissingNameMessage(), Here());
        } else if (FDepth == 2) {
            const char* entry = FindNameAttribute(atts);
            FEntryHasName = entry != nullptr;
            FEntryName = entry ? entry : "";
            if (!entry)
                FEntryPlace = Here();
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
        return Fail(NotSingleTextMessage(), FEntryContentPlace);
    if (!FEntryHasName)
        return Fail(MissingNameMessage(), FEntryPlace);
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
    if (!FTextSignificant && (!IsXmlSpaceOnly(s, len) || IsReference())) {
        FTextSignificant = true;
        if (FDepth == 1 || FDepth == 2)
            FStrayNodePlace = Here();
    }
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

void TReader::OnAttlistPiece(std::string_view piece)
{
    if (FAttlist.AddReachesUndeclared(piece, FEntities))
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
                if (r->FDepth == 1 || r->FDepth == 2)
                    r->FStrayNodePlace = r->Here();
            });
        },
        [](void* self) {
            auto* r = static_cast<TReader*>(self);
            r->Guarded([&] {
                r->FInCdata = false;
                r->Node(TNodeKind::Cdata, &r->FText);
                r->FText.clear();
                r->FStrayNodePlace.reset();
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
        else if (r->FAttlist.Takes(std::string_view(s, size_t(len))))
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
        r->Guarded([&] { r->FEntities.Declare(name, isParameter != 0, value, length); });
    });
    // A reference to an entity that was never declared is an error.
    XML_SetSkippedEntityHandler(FParser, [](void* self, const XML_Char*, int) {
        auto* r = static_cast<TReader*>(self);
        r->Guarded([&] { r->Stop(QString::fromUtf8(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY))); });
    });
    KeepXmlParserInside(FParser);
}

void TReader::ThrowParseError(const QString& reason, TNodePlace place, qint64 offset)
{
    FTable.Clear();
    throw ELingridError(ParseErrorMessage(reason, place.Line, FErrorLine.LineAt(offset, FDeclaredEncoding)),
                        TFilePlace{FPath, place.Line, place.Column, reason, true});
}

// The file cannot be opened or read: there is no line to point at, but the
// message keeps the form of every other parse error.
void TReader::ThrowFileError(const QString& message, const QString& reason)
{
    FTable.Clear();
    throw ELingridError(ParseErrorMessage(message, 0, {}), TFilePlace{FPath, 0, 0, reason, true});
}

void TReader::Read(const QString& path, TReadable readable)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    FPath = path;
    if (RestoreUnfinishedSave(path))
        qWarning("%s: the last save of this file was cut short; its contents from before that save are back",
                 qPrintable(path));
    QFile file;
    if (const QString reason = OpenForReading(file, path, readable); !reason.isEmpty())
        ThrowFileError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, reason), reason);
    // A file that is not plain is read again from its start, here; a pipe
    // gives its bytes only once, so it is read here alone.
    if (FReader == TLanguageReader::Fastest && !file.isSequential()) {
        if (ReadPlainLanguageFile(file, FTable, ChunkSize, FHash))
            return;
        FTable.Clear();
        if (FHash)
            *FHash = TContentHash();
        if (!file.seek(0))
            ThrowFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()),
                           file.errorString());
    }
    for (;;) {
        void* buffer = XML_GetBuffer(FParser, ChunkSize);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 n = file.read(static_cast<char*>(buffer), ChunkSize);
        if (n < 0)
            ThrowFileError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()),
                           file.errorString());
        FErrorLine.Append(static_cast<const char*>(buffer), n);
        if (FHash)
            FHash->Add(QByteArrayView(static_cast<const char*>(buffer), n));
        if (XML_ParseBuffer(FParser, int(n), n == 0) != XML_STATUS_OK) {
            const XML_Error code = XML_GetErrorCode(FParser);
            if (FStop.OutOfMemory() || code == XML_ERROR_NO_MEMORY)
                throw std::bad_alloc();
            const QString reason = (code == XML_ERROR_ABORTED && !FStop.Reason().isEmpty())
                                       ? FStop.Reason()
                                       : QString::fromUtf8(XML_ErrorString(code));
            ThrowParseError(reason, Here(), qint64(XML_GetCurrentByteIndex(FParser)));
        }
        if (n == 0)
            break;
        FErrorLine.Forget(FLastEvent);
    }
    FStore.Finish();
    if (FFailed)
        throw ELingridError(FError, TFilePlace{FPath, FErrorPlace.Line, FErrorPlace.Column, FError, false});
}

} // namespace

void ReadLanguageFile(const QString& path, TStrStrings& table, TReadable readable, TLanguageReader reader,
                      TContentHash* hash)
{
    try {
        TReader(table, reader, hash).Read(path, readable);
    } catch (const std::bad_alloc&) {
        // What was stored is a part of the file that no one asked for; giving
        // it back makes room for the message.
        table.Clear();
        throw ELingridError(NotEnoughMemoryMessage(path));
    }
}
