#include "memory/UTmxFile.h"

#include "data/ULingridError.h"
#include "exchange/UUtf8Text.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr TEscapeTable TextEscapes(false, false,
                                   {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"},
                                    {'\n', "\n"}, {'\t', "\t"}});
constexpr TEscapeTable AttributeEscapes(false, false,
                                        {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                                         {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}});

const char* const TmxTime = "yyyyMMdd'T'HHmmss'Z'";

std::optional<qint64> TimeOf(const char* text)
{
    QDateTime time = QDateTime::fromString(QString::fromUtf8(text), QString::fromLatin1(TmxTime));
    if (!time.isValid())
        return std::nullopt;
    time.setTimeZone(QTimeZone::utc());
    return time.toSecsSinceEpoch();
}

const char* Attribute(const XML_Char** atts, std::string_view name)
{
    for (const XML_Char** a = atts; *a; a += 2)
        if (name == a[0])
            return a[1];
    return nullptr;
}

// Reads units with expat, without namespaces: TMX has none, and xml:lang
// arrives as it is written.
class TTmxReader {
public:
    TTmxReader() : FParser(XML_ParserCreate(nullptr), &XML_ParserFree) {}

    std::vector<TTmxUnit> Read(const QByteArray& bytes, const QString& name);

private:
    void OnStart(std::string_view name, const XML_Char** atts);
    void OnEnd(std::string_view name);
    void OnText(const XML_Char* s, int len)
    {
        if (FSegDepth > 0)
            FText.append(s, size_t(len));
    }
    void Fail(const QString& reason)
    {
        FNotTmx = reason;
        XML_StopParser(FParser.get(), XML_FALSE);
    }
    void Setup();

    std::vector<TTmxUnit> FUnits;
    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> FParser;
    int FDepth = 0;
    QString FNotTmx; // why the document is no TMX, once known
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
    ++FDepth;
    if (FDepth == 1) {
        if (name != "tmx")
            Fail(QStringLiteral("the document element is <%1>, not <tmx>")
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
        FUnit.Time = changed ? TimeOf(changed) : std::nullopt;
        if (!FUnit.Time && created)
            FUnit.Time = TimeOf(created);
    } else if (name == "tuv" && FInUnit && !FInVariant) {
        FInVariant = true;
        const char* language = Attribute(atts, "xml:lang");
        FVariantLanguage = QString::fromUtf8(language ? language : Attribute(atts, "lang"));
        FText.clear();
    } else if (name == "seg" && FInVariant && FSegDepth == 0) {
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
        if (FUnit.SourceLanguage.compare(u"*all*", Qt::CaseInsensitive) == 0)
            FUnit.SourceLanguage = FUnit.Variants.empty() ? QString() : FUnit.Variants.front().Language;
        FUnits.push_back(std::move(FUnit));
    }
    --FDepth;
}

void TTmxReader::Setup()
{
    XML_Parser parser = FParser.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            static_cast<TTmxReader*>(self)->OnStart(name, atts);
        },
        [](void* self, const XML_Char* name) { static_cast<TTmxReader*>(self)->OnEnd(name); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int len) {
        static_cast<TTmxReader*>(self)->OnText(s, len);
    });
    // No external resource is ever loaded (TMX files name their DTD);
    // entity expansion stays bounded.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser,
                                    [](XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                       const XML_Char*) { return int(XML_STATUS_ERROR); });
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
}

std::vector<TTmxUnit> TTmxReader::Read(const QByteArray& bytes, const QString& name)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    // expat takes at most INT_MAX bytes at a time.
    constexpr qsizetype Piece = 1 << 30;
    for (qsizetype at = 0;; at += Piece) {
        const qsizetype n = std::min(Piece, bytes.size() - at);
        const bool last = at + n == bytes.size();
        if (XML_Parse(FParser.get(), bytes.constData() + at, int(n), last) != XML_STATUS_OK) {
            if (XML_GetErrorCode(FParser.get()) == XML_ERROR_NO_MEMORY)
                throw std::bad_alloc();
            const QString reason = FNotTmx.isEmpty()
                                       ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(FParser.get())))
                                       : FNotTmx;
            throw ELingridError(QStringLiteral("\"%1\" is not a TMX file: %2 (line %3)")
                                    .arg(name, reason)
                                    .arg(XML_GetCurrentLineNumber(FParser.get())));
        }
        if (last)
            break;
    }
    return std::move(FUnits);
}

void Attribute(TUtf8Text& out, std::string_view name, QStringView value)
{
    out.Raw(" ");
    out.Raw(name);
    out.Raw("=\"");
    out.Escaped(value, AttributeEscapes);
    out.Raw("\"");
}

} // namespace

std::vector<TTmxUnit> ReadTmxText(const QByteArray& bytes, const QString& name)
{
    return TTmxReader().Read(bytes, name);
}

std::vector<TTmxUnit> ReadTmxUnits(const QString& path)
{
    // A pipe or a device could hang the reader or stream without end.
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        throw ELingridError(QStringLiteral("Cannot read \"%1\": it is not a regular file").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELingridError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ELingridError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
    return ReadTmxText(bytes, path);
}

TTmxWriter::TTmxWriter(TUtf8Text& out, const QString& sourceLanguage) : FOut(out)
{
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
            xml.Escaped(variant.Text, TextEscapes);
            xml.Raw("</seg></tuv>\n");
        }
        xml.Raw("</tu>\n");
    } catch (const TUnwritableCharacter&) {
        return false;
    }
    const QByteArray bytes = xml.Take();
    FOut.Raw(std::string_view(bytes.constData(), size_t(bytes.size())));
    return true;
}

void TTmxWriter::Finish()
{
    FOut.Raw("</body>\n</tmx>\n");
}
