#include "exchange/UXliffFile.h"

#include "data/ULingridError.h"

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

// A character that XML 1.0 cannot carry, met while escaping.
struct TUnwritable {
    char16_t Code;
};

// UTF-8 XML text built in memory.
class TXmlText {
public:
    void Raw(const char* text)
    {
        const size_t n = std::strlen(text);
        std::memcpy(Room(n), text, n);
        FUsed += qsizetype(n);
    }

    // text with the characters markup needs escaped. In attributes a literal
    // tab or line break would be normalised to a space, and a literal CR
    // becomes LF anywhere: references keep them.
    void Escaped(QStringView text, bool attribute)
    {
        // At most 6 bytes per UTF-16 unit: "&quot;"; UTF-8 needs 3 at most.
        char* const begin = Room(size_t(text.size()) * 6);
        char* out = begin;
        const auto put = [&out](const char* literal) {
            const size_t n = std::strlen(literal);
            std::memcpy(out, literal, n);
            out += n;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            if (c < 0x80) {
                switch (c) {
                case u'&': put("&amp;"); break;
                case u'<': put("&lt;"); break;
                case u'>': put("&gt;"); break;
                case u'\r': put("&#13;"); break;
                case u'"': attribute ? put("&quot;") : void(*out++ = '"'); break;
                case u'\n': attribute ? put("&#10;") : void(*out++ = '\n'); break;
                case u'\t': attribute ? put("&#9;") : void(*out++ = '\t'); break;
                default:
                    if (c < 0x20)
                        throw TUnwritable{c};
                    *out++ = char(c);
                }
            } else if (c < 0x800) {
                *out++ = char(0xC0 | (c >> 6));
                *out++ = char(0x80 | (c & 0x3F));
            } else if (QChar::isSurrogate(c)) {
                if (!QChar::isHighSurrogate(c) || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                    throw TUnwritable{c};
                const char32_t u = QChar::surrogateToUcs4(c, text[++i].unicode());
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
        FUsed += out - begin;
    }

    QByteArray Take()
    {
        FBytes.resize(FUsed);
        return std::move(FBytes);
    }

private:
    // Room for n more bytes after the used ones; the buffer grows by doubling.
    char* Room(size_t n)
    {
        const qsizetype needed = FUsed + qsizetype(n);
        if (needed > FBytes.size())
            FBytes.resize(std::max(needed, 2 * FBytes.size()));
        return FBytes.data() + FUsed;
    }

    QByteArray FBytes;
    qsizetype FUsed = 0;
};

QString CodeText(char16_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

// Reads trans-units with expat. Element names arrive as "namespace|local".
class TXliffReader {
public:
    TXliffReader() : FParser(XML_ParserCreateNS(nullptr, '|'), &XML_ParserFree) {}

    std::vector<TImportedUnit> Read(const QString& path);

private:
    static std::string_view LocalName(const XML_Char* name)
    {
        const std::string_view full(name);
        const size_t bar = full.rfind('|');
        return bar == std::string_view::npos ? full : full.substr(bar + 1);
    }
    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnEnd(const XML_Char* name);
    void OnText(const XML_Char* s, int len)
    {
        if (FTargetDepth > 0)
            FTarget.append(s, size_t(len));
    }
    void Setup();

    std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> FParser;
    int FDepth = 0;
    bool FRootSeen = false;
    QString FNotXliff;   // why the document is no XLIFF, once known
    int FUnitDepth = 0;   // depth of the open trans-unit, 0 outside one
    int FTargetDepth = 0; // depth of its open <target>, 0 outside it
    QString FId;
    std::string FTarget;
    std::vector<TImportedUnit> FUnits;
};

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
    XML_SetExternalEntityRefHandler(parser,
                                    [](XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*,
                                       const XML_Char*) { return int(XML_STATUS_ERROR); });
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
}

std::vector<TImportedUnit> TXliffReader::Read(const QString& path)
{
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
    return std::move(FUnits);
}

} // namespace

QByteArray XliffText(const std::vector<TExchangeUnit>& units, const TExchangeHeader& header)
{
    TXmlText xml;
    try {
        xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file original=\"");
        xml.Escaped(header.Original, true);
        xml.Raw("\" source-language=\"");
        xml.Escaped(header.SourceLanguage, true);
        xml.Raw("\" target-language=\"");
        xml.Escaped(header.TargetLanguage, true);
        xml.Raw("\" datatype=\"plaintext\">\n<body>\n");
    } catch (const TUnwritable& bad) {
        throw ELingridError(QStringLiteral("Cannot export: a language or the file name holds the character %1, "
                                           "which XML cannot carry.")
                                .arg(CodeText(bad.Code)));
    }
    const QString* group = nullptr;
    for (const TExchangeUnit& unit : units) {
        try {
            if (!group || *group != unit.Section) {
                if (group)
                    xml.Raw("</group>\n");
                group = &unit.Section;
                xml.Raw("<group resname=\"");
                xml.Escaped(unit.Section, true);
                xml.Raw("\" xml:space=\"preserve\">\n");
            }
            xml.Raw("<trans-unit id=\"");
            xml.Escaped(unit.Section, true);
            xml.Raw("/");
            xml.Escaped(unit.Name, true);
            // A translation is what the target program ships, so tools should
            // not offer it as a draft.
            xml.Raw(unit.Target.isEmpty() ? "\"><source>" : "\" approved=\"yes\"><source>");
            xml.Escaped(unit.Source, false);
            if (unit.Target.isEmpty()) {
                xml.Raw("</source><target state=\"needs-translation\"/></trans-unit>\n");
            } else {
                xml.Raw("</source><target state=\"translated\">");
                xml.Escaped(unit.Target, false);
                xml.Raw("</target></trans-unit>\n");
            }
        } catch (const TUnwritable& bad) {
            throw ELingridError(QStringLiteral("Cannot export \"%1\": it holds the character %2, which XML "
                                               "cannot carry.")
                                    .arg(unit.Id(), CodeText(bad.Code)));
        }
    }
    if (group)
        xml.Raw("</group>\n");
    xml.Raw("</body>\n</file>\n</xliff>\n");
    return xml.Take();
}

void WriteXliffFile(const QString& path, const std::vector<TExchangeUnit>& units, const TExchangeHeader& header)
{
    WriteExchangeFile(path, XliffText(units, header));
}

std::vector<TImportedUnit> ReadXliffFile(const QString& path)
{
    return TXliffReader().Read(path);
}
