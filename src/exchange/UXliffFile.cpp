/*
 * Writes a set of exchange units as an XLIFF 1.2 document in UTF-8, and reads the target text of
 * each trans-unit back from an XLIFF file. EncodeXliff writes the file attributes first. It then
 * walks the units in order, opening a <group> whenever the section changes and closing it before
 * the next group and at the end. Each unit's id is its escaped section, a slash and its escaped
 * name. TXliffReader feeds the file in chunks to a namespace-aware expat parser whose start, end
 * and text callbacks share depth counters for the open trans-unit and its direct <target>. Setup
 * must run before parsing, since it registers those callbacks and bounds entity expansion.
 */
#include "exchange/UXliffFile.h"

#include "data/ULingridError.h"
#include "exchange/UUtf8Text.h"

#include <QFile>
// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Markup characters become references; in text a tab and a line break stay as
// they are. In attributes a literal tab or line break would be normalised to a
// space, and a literal CR becomes LF anywhere: references keep them. XML 1.0
// carries no other control character.
constexpr TEscapeTable TextEscapes(false, false,
                                   {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"},
                                    {'\n', "\n"}, {'\t', "\t"}});
// Beyond the text escapes, the double quote is escaped because values are written between double
// quotes.
constexpr TEscapeTable AttributeEscapes(false, false,
                                        {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                                         {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}});

// Formats a UTF-16 code unit in U+ notation, padded to four hex digits and upper-cased: 0x1f
// becomes "U+001F".
QString CodeText(char16_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

// Reads trans-units with expat. Element names arrive as "namespace|local".
class TXliffReader {
public:
    // Names arrive split by '|', and the unique_ptr frees the parser with XML_ParserFree. A failed
    // creation leaves it null, which Read turns into bad_alloc.
    TXliffReader() : FParser(XML_ParserCreateNS(nullptr, '|'), &XML_ParserFree) {}

    std::vector<TImportedUnit> Read(const QString& path);

private:
    // Keeps what follows the last '|', or the whole name when it has no namespace: "urn:x|target"
    // gives "target".
    static std::string_view LocalName(const XML_Char* name)
    {
        const std::string_view full(name);
        const size_t bar = full.rfind('|');
        return bar == std::string_view::npos ? full : full.substr(bar + 1);
    }
    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnEnd(const XML_Char* name);
    // Expat may deliver one text in several pieces, so pieces are appended. Text outside a unit's
    // own target is dropped.
    void OnText(const XML_Char* s, int len)
    {
        if (FTargetDepth > 0)
            FTarget.append(s, size_t(len));
    }
    void Setup();

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> FParser;
    // Nesting depth of the current element, 1 for the document element.
    int FDepth = 0;
    bool FRootSeen = false;
    QString FNotXliff;   // why the document is no XLIFF, once known
    int FUnitDepth = 0;   // depth of the open trans-unit, 0 outside one
    int FTargetDepth = 0; // depth of its open <target>, 0 outside it
    QString FId;
    std::string FTarget;
    std::vector<TImportedUnit> FUnits;
};

// Every element raises the depth, including the document element. The first element alone decides
// whether the document is XLIFF; otherwise the parser is stopped so Read reports FNotXliff instead
// of expat's message.
void TXliffReader::OnStart(const XML_Char* name, const XML_Char** atts)
{
    ++FDepth;
    const std::string_view local = LocalName(name);
    if (!FRootSeen) {
        FRootSeen = true;
        if (local != "xliff") {
            FNotXliff = QStringLiteral("the document element is <%1>, not <xliff>")
                            .arg(QString::fromUtf8(local.data(), qsizetype(local.size())));
            XML_StopParser(FParser.get(), XML_FALSE);
        }
        return;
    }
    // Only an outermost trans-unit starts a unit, because a nested one finds FUnitDepth already
    // set. Attributes come as name, value pairs ended by a null, and a missing id leaves FId
    // empty.
    if (local == "trans-unit" && FUnitDepth == 0) {
        FUnitDepth = FDepth;
        FId.clear();
        FTarget.clear();
        for (const XML_Char** a = atts; *a; a += 2)
            if (std::string_view(a[0]) == "id")
                FId = QString::fromUtf8(a[1]);
    } else if (local == "target" && FUnitDepth > 0 && FDepth == FUnitDepth + 1) {
        // Only the unit's own target: those of <alt-trans> are suggestions.
        FTargetDepth = FDepth;
    }
}

// An element closes at the depth it opened at, so comparing depths identifies the closing target
// or unit without looking at its name. A trans-unit with no target yields an empty target.
void TXliffReader::OnEnd(const XML_Char*)
{
    if (FDepth == FTargetDepth)
        FTargetDepth = 0;
    if (FDepth == FUnitDepth) {
        FUnits.push_back({FId, QString::fromUtf8(FTarget.data(), qsizetype(FTarget.size()))});
        FUnitDepth = 0;
    }
    --FDepth;
}

// The callbacks are captureless lambdas converted to plain function pointers, and the user data
// pointer carries this back to the member handlers.
void TXliffReader::Setup()
{
    XML_Parser parser = FParser.get();
    XML_SetUserData(parser, this);
    XML_SetElementHandler(
        parser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            static_cast<TXliffReader*>(self)->OnStart(name, atts);
        },
        [](void* self, const XML_Char* name) { static_cast<TXliffReader*>(self)->OnEnd(name); });
    XML_SetCharacterDataHandler(parser, [](void* self, const XML_Char* s, int len) {
        static_cast<TXliffReader*>(self)->OnText(s, len);
    });
    // No external resource is ever loaded; entity expansion stays bounded.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Any reference to an external entity fails the parse, so no external file is fetched.
    XML_SetExternalEntityRefHandler(parser,
                                    [](XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                       const XML_Char*) { return int(XML_STATUS_ERROR); });
    // Expanded output may reach at most 100 times the input. The check applies once expansion
    // passes 8u << 20, that is 8388608 bytes.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
}

// Reads the file in chunks of 1 << 18 = 262144 bytes straight into expat's own buffer. The final
// call has zero bytes and isFinal set, so a truncated document is reported as an error.
std::vector<TImportedUnit> TXliffReader::Read(const QString& path)
{
    // A null parser means XML_ParserCreateNS could not allocate.
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ELingridError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, file.errorString()));
    constexpr int ChunkSize = 1 << 18;
    for (;;) {
        void* buffer = XML_GetBuffer(FParser.get(), ChunkSize);
        if (!buffer)
            throw std::bad_alloc();
        const qint64 n = file.read(static_cast<char*>(buffer), ChunkSize);
        if (n < 0)
            throw ELingridError(QStringLiteral("Cannot read file \"%1\": %2").arg(path, file.errorString()));
        // A parser stopped by OnStart also returns an error status, so the not-XLIFF case ends
        // here with FNotXliff as its reason.
        if (XML_ParseBuffer(FParser.get(), int(n), n == 0) != XML_STATUS_OK) {
            const QString reason = FNotXliff.isEmpty()
                                       ? QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(FParser.get())))
                                       : FNotXliff;
            throw ELingridError(QStringLiteral("\"%1\" is not an XLIFF file: %2 (line %3)")
                                    .arg(path, reason)
                                    .arg(XML_GetCurrentLineNumber(FParser.get())));
        }
        if (n == 0)
            break;
    }
    // The units are moved out, since the reader is a temporary used for one document only.
    return std::move(FUnits);
}

// The header attributes are escaped in a separate try block, so an unwritable character there gets
// a message that names no unit. Each TUnwritableCharacter becomes ELingridError with the
// character's code.
void EncodeXliff(TUtf8Text& xml, const TExchangeUnits& units, const TExchangeHeader& header)
{
    try {
        xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"");
        xml.Escaped(header.Original, AttributeEscapes);
        xml.Raw("\" source-language=\"");
        xml.Escaped(header.SourceLanguage, AttributeEscapes);
        xml.Raw("\" target-language=\"");
        xml.Escaped(header.TargetLanguage, AttributeEscapes);
        xml.Raw("\" datatype=\"plaintext\">\n<body>\n");
    } catch (const TUnwritableCharacter& bad) {
        throw ELingridError(QStringLiteral("Cannot export: a language or the file name holds the character %1, "
                                           "which XML cannot carry.")
                                .arg(CodeText(bad.Code)));
    }
    // group views the previous unit's section; groupEscaped keeps its escaped form for both the
    // group's resname and each unit's id.
    QStringView group;
    QByteArray groupEscaped; // the group's name as an attribute value, made once per group
    bool inGroup = false;
    units.ForEach([&](const TExchangeUnitView& unit) {
        try {
            // A new group opens whenever the section differs from the previous unit's, so sections
            // A, A, B, A give three groups, two of them with resname A.
            if (!inGroup || group != unit.Section) {
                if (inGroup)
                    xml.Raw("</group>\n");
                inGroup = true;
                group = unit.Section;
                TUtf8Text escaped;
                escaped.Escaped(unit.Section, AttributeEscapes);
                groupEscaped = escaped.Take();
                xml.Raw("<group resname=\"");
                xml.Raw(std::string_view(groupEscaped.constData(), size_t(groupEscaped.size())));
                xml.Raw("\" xml:space=\"preserve\">\n");
            }
            xml.Raw("<trans-unit id=\"");
            xml.Raw(std::string_view(groupEscaped.constData(), size_t(groupEscaped.size())));
            xml.Raw("/");
            xml.Escaped(unit.Name, AttributeEscapes);
            // A translation is what the target program ships, so tools should
            // not offer it as a draft.
            xml.Raw(unit.Target.isEmpty() ? "\"><source>" : "\" approved=\"yes\"><source>");
            xml.Escaped(unit.Source, TextEscapes);
            if (unit.Target.isEmpty()) {
                xml.Raw("</source><target state=\"needs-translation\"/></trans-unit>\n");
            } else {
                xml.Raw("</source><target state=\"translated\">");
                xml.Escaped(unit.Target, TextEscapes);
                xml.Raw("</target></trans-unit>\n");
            }
        } catch (const TUnwritableCharacter& bad) {
            throw ELingridError(QStringLiteral("Cannot export \"%1\": it holds the character %2, which XML "
                                               "cannot carry.")
                                    .arg(RowId(unit.Section.toString(), unit.Name.toString()), CodeText(bad.Code)));
        }
    });
    // Closes the last group; with no units, no group was opened.
    if (inGroup)
        xml.Raw("</group>\n");
    xml.Raw("</body>\n</file>\n</xliff>\n");
}

} // namespace

// Builds the whole document in memory and returns its UTF-8 bytes.
QByteArray XliffText(const TExchangeUnits& units, const TExchangeHeader& header)
{
    TUtf8Text text;
    EncodeXliff(text, units, header);
    return text.Take();
}

// The encoder runs inside WriteExchangeFile, which writes to path.
void WriteXliffFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header)
{
    WriteExchangeFile(path, [&](TUtf8Text& text) { EncodeXliff(text, units, header); });
}
std::vector<TImportedUnit> ReadXliffFile(const QString& path)
{
    // A fresh reader per call, since its parser and collected state serve a single document.
    return TXliffReader().Read(path);
}
