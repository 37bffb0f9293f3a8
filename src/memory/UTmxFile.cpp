/*
 * Reads and writes TMX documents. TTmxReader runs expat over the whole byte array. Its start, end
 * and text handlers run inside FStop's guard and track the element depth, the header's srclang,
 * the open <tu> and <tuv>, and the depth of the open <seg>; text is kept only inside a seg.
 * Everything expat sends to the default handler goes to FEntities. A failed parse becomes
 * ELingridError, or bad_alloc when memory ran out. TTmxWriter writes the header when constructed,
 * each unit through Add, and the closing tags at Finish.
 */
#include "memory/UTmxFile.h"

#include "data/UEntityGuard.h"
#include "data/ULingridError.h"
#include "data/URegularFile.h"
#include "exchange/UXmlEncoding.h"
#include "exchange/UXmlEscapes.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <string>

namespace {

// The same pattern parses the reader's dates and formats the writer's changedate.
const char* const TmxTime = "yyyyMMdd'T'HHmmss'Z'";

std::optional<qint64> TimeOf(const char* text)
{
    // The string carries no zone, so it is parsed as local time. setTimeZone then reads the same
    // date and time as UTC. An unparsable value gives nullopt, which lets the caller fall back to
    // creationdate.
    QDateTime time = QDateTime::fromString(QString::fromUtf8(text), QString::fromLatin1(TmxTime));
    if (!time.isValid())
        return std::nullopt;
    time.setTimeZone(QTimeZone::utc());
    return time.toSecsSinceEpoch();
}

const char* Attribute(const XML_Char** atts, std::string_view name)
{
    // Expat lays attributes out as name, value pairs ended by a null name.
    for (const XML_Char** a = atts; *a; a += 2)
        if (name == a[0])
            return a[1];
    return nullptr;
}

// Reads units with expat, without namespaces: TMX has none, and xml:lang
// arrives as it is written. A reference to an entity the document does not
// declare is an error, not a silent gap in a text.
class TTmxReader {
public:
    // XML_ParserCreate may give null. Read checks for this before anything uses the parser.
    explicit TTmxReader(const QString& name) : FName(name), FParser(XML_ParserCreate(nullptr)) {}
    ~TTmxReader()
    {
        if (FParser)
            XML_ParserFree(FParser);
    }
    TTmxReader(const TTmxReader&) = delete;
    TTmxReader& operator=(const TTmxReader&) = delete;

    std::vector<TTmxUnit> Read(const QByteArray& bytes);

private:
    template <typename F>
    void Guarded(F&& work)
    {
        FStop.Guarded(std::forward<F>(work));
    }
    void OnStart(std::string_view name, const XML_Char** atts);
    void OnEnd(std::string_view name);
    void OnText(const XML_Char* s, int len)
    {
        // FSegDepth stays set while inline elements inside the seg are open, so their text is
        // collected too.
        if (FSegDepth > 0)
            FText.append(s, size_t(len));
    }
    void Setup();

    QString FName;
    XML_Parser FParser;
    // These members are built from FParser, so they must stay declared after it.
    TParserStop FStop{FParser};
    TEntityGuard FEntities{FParser, FStop};

    std::vector<TTmxUnit> FUnits;
    int FDepth = 0;
    QString FHeaderSourceLanguage;
    bool FInUnit = false;
    TTmxUnit FUnit;
    bool FInVariant = false;
    QString FVariantLanguage;
    int FSegDepth = 0; // depth of the open <seg>, 0 outside one
    std::string FText;
};

void TTmxReader::OnStart(std::string_view name, const XML_Char** atts)
{
    if (!FEntities.StartTagIsClean(atts))
        return;
    ++FDepth;
    // Depth 1 is the document element, which must be <tmx>. Any other name stops the parse.
    if (FDepth == 1) {
        if (name != "tmx")
            FStop.Stop(QStringLiteral("the document element is <%1>, not <tmx>")
                           .arg(QString::fromUtf8(name.data(), qsizetype(name.size()))));
        return;
    }
    if (name == "header" && FDepth == 2) {
        if (const char* language = Attribute(atts, "srclang"))
            FHeaderSourceLanguage = QString::fromUtf8(language);
    } else if (name == "tu" && !FInUnit) {
        FInUnit = true;
        FUnit = {};
        FUnit.Id = QString::fromUtf8(Attribute(atts, "tuid"));
        const char* language = Attribute(atts, "srclang");
        FUnit.SourceLanguage = language ? QString::fromUtf8(language) : FHeaderSourceLanguage;
        const char* changed = Attribute(atts, "changedate");
        const char* created = Attribute(atts, "creationdate");
        // An invalid changedate falls back to creationdate. When neither parses, Time stays empty.
        FUnit.Time = changed ? TimeOf(changed) : std::nullopt;
        if (!FUnit.Time && created)
            FUnit.Time = TimeOf(created);
    } else if (name == "tuv" && FInUnit && !FInVariant) {
        FInVariant = true;
        const char* language = Attribute(atts, "xml:lang");
        // The plain lang attribute is read when xml:lang is missing. With neither, the language is
        // empty and OnEnd drops the variant.
        FVariantLanguage = QString::fromUtf8(language ? language : Attribute(atts, "lang"));
        FText.clear();
    } else if (name == "seg" && FInVariant && FSegDepth == 0) {
        // Remembering the seg's depth lets OnEnd close it by depth, so a nested <seg> does not end
        // the text early. Several segs in one tuv append to the same text.
        FSegDepth = FDepth;
    }
}

void TTmxReader::OnEnd(std::string_view name)
{
    if (FDepth == FSegDepth) {
        FSegDepth = 0;
    } else if (name == "tuv" && FInVariant) {
        FInVariant = false;
        if (!FVariantLanguage.isEmpty())
            FUnit.Variants.push_back({FVariantLanguage, QString::fromUtf8(FText.data(), qsizetype(FText.size()))});
    } else if (name == "tu" && FInUnit) {
        FInUnit = false;
        // For srclang "*all*", the first variant's language is used, or an empty one when the unit
        // has no variants.
        if (FUnit.SourceLanguage.compare(u"*all*", Qt::CaseInsensitive) == 0)
            FUnit.SourceLanguage = FUnit.Variants.empty() ? QString() : FUnit.Variants.front().Language;
        FUnits.push_back(std::move(FUnit));
    }
    // Every end decrements the depth, including ends of elements that change nothing else.
    --FDepth;
}

void TTmxReader::Setup()
{
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(
        FParser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            auto* r = static_cast<TTmxReader*>(self);
            r->Guarded([&] { r->OnStart(name, atts); });
        },
        [](void* self, const XML_Char* name) {
            auto* r = static_cast<TTmxReader*>(self);
            r->Guarded([&] { r->OnEnd(name); });
        });
    XML_SetCharacterDataHandler(FParser, [](void* self, const XML_Char* s, int len) {
        auto* r = static_cast<TTmxReader*>(self);
        r->Guarded([&] { r->OnText(s, len); });
    });
    // Expanding: internal entities in content stay expanded.
    XML_SetDefaultHandlerExpand(FParser, [](void* self, const XML_Char* s, int len) {
        static_cast<TTmxReader*>(self)->FEntities.Take(std::string_view(s, size_t(len)));
    });
    TEntityGuard::Install<TTmxReader, &TTmxReader::FEntities>(FParser);
    KeepXmlParserInside(FParser);
    // TMX files come in UTF-16 as often as in UTF-8, and in older encodings.
    AcceptSystemEncodings(FParser);
}

std::vector<TTmxUnit> TTmxReader::Read(const QByteArray& bytes)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    if (!ParseWholeDocument(FParser, bytes)) {
        const XML_Error code = XML_GetErrorCode(FParser);
        // Running out of memory, whether in expat or in a handler, throws bad_alloc rather than a
        // format error.
        if (FStop.OutOfMemory() || code == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        // An abort means a handler stopped the parse, so its reason is reported instead of expat's
        // message.
        const QString reason = code == XML_ERROR_ABORTED ? FStop.Reason() : QString::fromUtf8(XML_ErrorString(code));
        throw ELingridError(QStringLiteral("\"%1\" is not a TMX file: %2 (line %3)")
                                .arg(FName, reason)
                                .arg(XML_GetCurrentLineNumber(FParser)));
    }
    return std::move(FUnits);
}

// Writes name="value" with the value escaped. Escaping throws TUnwritableCharacter for a character
// XML cannot hold.
void Attribute(TUtf8Text& out, std::string_view name, QStringView value)
{
    out.Raw(" ");
    out.Raw(name);
    out.Raw("=\"");
    out.Escaped(value, XmlAttributeEscapes);
    out.Raw("\"");
}

} // namespace

std::vector<TTmxUnit> ReadTmxText(const QByteArray& bytes, const QString& name)
{
    return TTmxReader(name).Read(bytes);
}

std::vector<TTmxUnit> ReadTmxUnits(const QString& path)
{
    return ReadTmxText(ReadRegularFile(path), path);
}

TTmxWriter::TTmxWriter(TUtf8Text& out, const QString& sourceLanguage) : FOut(out)
{
    // The declaration always says UTF-8, which is the encoding TUtf8Text writes.
    out.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">\n"
            "<tmx version=\"1.4\">\n"
            "<header creationtool=\"Lingrid\" creationtoolversion=\"" LINGRID_VERSION "\" segtype=\"sentence\" "
            "o-tmf=\"Lingrid\" adminlang=\"en\"");
    try {
        Attribute(out, "srclang", sourceLanguage);
    } catch (const TUnwritableCharacter&) {
        throw ELingridError(QStringLiteral("The language \"%1\" cannot be written to XML.").arg(sourceLanguage));
    }
    out.Raw(" datatype=\"plaintext\"/>\n<body>\n");
}

bool TTmxWriter::Add(const TTmxUnit& unit)
{
    // Encoded apart first, so that a unit that cannot be written leaves no trace.
    TUtf8Text xml;
    // Everything is built in xml first. A throw therefore returns false before any byte reaches
    // FOut.
    try {
        xml.Raw("<tu");
        if (!unit.Id.isEmpty())
            Attribute(xml, "tuid", unit.Id);
        if (unit.Time)
            Attribute(xml, "changedate",
                      QDateTime::fromSecsSinceEpoch(*unit.Time, QTimeZone::utc()).toString(QString::fromLatin1(TmxTime)));
        xml.Raw(">\n");
        for (const TTmxVariant& variant : unit.Variants) {
            xml.Raw("<tuv");
            Attribute(xml, "xml:lang", variant.Language);
            xml.Raw("><seg>");
            xml.Escaped(variant.Text, XmlTextEscapes);
            xml.Raw("</seg></tuv>\n");
        }
        xml.Raw("</tu>\n");
    } catch (const TUnwritableCharacter&) {
        return false;
    }
    const QByteArray bytes = xml.Take();
    // The bytes are already escaped, so they are copied raw.
    FOut.Raw(std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
}

void TTmxWriter::Finish()
{
    // Must follow the last Add. Without it the document lacks </body> and </tmx>.
    FOut.Raw("</body>\n</tmx>\n");
}
