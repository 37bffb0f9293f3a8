// Writing XLIFF 1.2 and 2.0 documents.
#include "exchange/UXliffFile.h"

#include "data/ULingridError.h"
#include "exchange/UUtf8Text.h"
#include "exchange/UXmlEscapes.h"

#include <string>
#include <string_view>

namespace {

// Formats a UTF-16 code unit in U+ notation: 0x1f gives "U+001F".
QString CodeText(char16_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

// What differs between the versions: the root and file elements, and how a
// group and a unit are written. idSection is the section's part of a unit's
// id, escaped as ids are.
struct TXliffLayout {
    // Writes from the XML declaration through the opening of the element that holds the groups.
    void (*Begin)(TUtf8Text& xml, const TExchangeHeader& header);
    // number counts groups from 1 and is used only by 2.0 for ids.
    void (*Group)(TUtf8Text& xml, QStringView section, qsizetype number);
    // number counts units across the whole document from 1.
    void (*Unit)(TUtf8Text& xml, const TExchangeUnitView& unit, QStringView idSection, qsizetype number);
    std::string_view End;
};

// Writes a leading space, the name and the escaped value in double quotes.
void Attribute(TUtf8Text& xml, std::string_view name, QStringView value)
{
    xml.Raw(" ");
    xml.Raw(name);
    xml.Raw("=\"");
    xml.Escaped(value, XmlAttributeEscapes);
    xml.Raw("\"");
}

// The unit's id as an attribute's value.
void IdValue(TUtf8Text& xml, const TExchangeUnitView& unit, QStringView idSection)
{
    QString storage;
    xml.Escaped(idSection, XmlAttributeEscapes);
    xml.Raw("/");
    // storage is handed to RowIdPart and stays alive through the Escaped call.
    xml.Escaped(RowIdPart(unit.Name, storage), XmlAttributeEscapes);
}

void Begin12(TUtf8Text& xml, const TExchangeHeader& header)
{
    xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file");
    Attribute(xml, "original", header.Original);
    Attribute(xml, "source-language", header.SourceLanguage);
    Attribute(xml, "target-language", header.TargetLanguage);
    xml.Raw(" datatype=\"plaintext\">\n<body>\n");
}

// 1.2 groups carry no id, so number is unused.
void Group12(TUtf8Text& xml, QStringView section, qsizetype)
{
    xml.Raw("<group");
    Attribute(xml, "resname", section);
    xml.Raw(">\n");
}

void Unit12(TUtf8Text& xml, const TExchangeUnitView& unit, QStringView idSection, qsizetype)
{
    xml.Raw("<trans-unit id=\"");
    IdValue(xml, unit, idSection);
    xml.Raw("\" resname=\"");
    xml.Escaped(unit.Name, XmlAttributeEscapes);
    xml.Raw("\"");
    // A translation is what the target program ships, so tools should not
    // offer it as a draft.
    xml.Raw(unit.Target.isEmpty() ? " xml:space=\"preserve\"><source>"
                                  : " xml:space=\"preserve\" approved=\"yes\"><source>");
    xml.Escaped(unit.Source, XmlTextEscapes);
    if (unit.Target.isEmpty()) {
        xml.Raw("</source><target state=\"needs-translation\"/></trans-unit>\n");
    } else {
        xml.Raw("</source><target state=\"translated\">");
        xml.Escaped(unit.Target, XmlTextEscapes);
        xml.Raw("</target></trans-unit>\n");
    }
}

void Begin2(TUtf8Text& xml, const TExchangeHeader& header)
{
    xml.Raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xliff version=\"2.0\" xmlns=\"urn:oasis:names:tc:xliff:document:2.0\"");
    Attribute(xml, "srcLang", header.SourceLanguage);
    Attribute(xml, "trgLang", header.TargetLanguage);
    xml.Raw(">\n<file id=\"f1\"");
    Attribute(xml, "original", header.Original);
    xml.Raw(">\n");
}

void Group2(TUtf8Text& xml, QStringView section, qsizetype number)
{
    // The ids are name tokens: the third group gets "g3".
    xml.Raw("<group id=\"g");
    xml.Raw(std::to_string(number));
    xml.Raw("\"");
    Attribute(xml, "name", section);
    xml.Raw(">\n");
}

void Unit2(TUtf8Text& xml, const TExchangeUnitView& unit, QStringView idSection, qsizetype number)
{
    // id is "u" followed by the count, such as "u7", while name carries "Section/Name".
    xml.Raw("<unit id=\"u");
    xml.Raw(std::to_string(number));
    xml.Raw("\" name=\"");
    IdValue(xml, unit, idSection);
    // An empty target gives an "initial" segment with no <target> element at all.
    xml.Raw(unit.Target.isEmpty() ? "\" xml:space=\"preserve\"><segment state=\"initial\"><source>"
                                  : "\" xml:space=\"preserve\"><segment state=\"translated\"><source>");
    xml.Escaped(unit.Source, XmlTextEscapes);
    if (unit.Target.isEmpty()) {
        xml.Raw("</source></segment></unit>\n");
    } else {
        xml.Raw("</source><target>");
        xml.Escaped(unit.Target, XmlTextEscapes);
        xml.Raw("</target></segment></unit>\n");
    }
}

constexpr TXliffLayout Xliff12{Begin12, Group12, Unit12, "</body>\n</file>\n</xliff>\n"};
constexpr TXliffLayout Xliff2{Begin2, Group2, Unit2, "</file>\n</xliff>\n"};

void EncodeXliff(TUtf8Text& xml, const TExchangeUnits& units, const TExchangeHeader& header,
                 const TXliffLayout& layout)
{
    try {
        layout.Begin(xml, header);
    } catch (const TUnwritableCharacter& bad) {
        throw ELingridError(QStringLiteral("Cannot export: a language or the file name holds the character %1, "
                                           "which XML cannot carry.")
                                .arg(CodeText(bad.Code)));
    }
    // run decides when a section begins and supplies its id part. groups counts opened groups, and
    // a nonzero count also means one is open.
    TSectionRun run;
    qsizetype groups = 0, count = 0;
    units.ForEach([&](const TExchangeUnitView& unit) {
        try {
            if (run.Begins(unit)) {
                if (groups > 0)
                    xml.Raw("</group>\n");
                // The pre-increment numbers the first group 1.
                layout.Group(xml, unit.Section, ++groups);
            }
            layout.Unit(xml, unit, run.IdPart(), ++count);
        } catch (const TUnwritableCharacter& bad) {
            throw ELingridError(QStringLiteral("Cannot export \"%1\": it holds the character %2, which XML "
                                               "cannot carry.")
                                    .arg(RowId(unit.Section, unit.Name), CodeText(bad.Code)));
        }
    });
    // Closes the last group; with no units, none was opened.
    if (groups > 0)
        xml.Raw("</group>\n");
    xml.Raw(layout.End);
}

QByteArray Text(const TExchangeUnits& units, const TExchangeHeader& header, const TXliffLayout& layout)
{
    TUtf8Text text;
    EncodeXliff(text, units, header, layout);
    return text.Take();
}

} // namespace

QByteArray XliffText(const TExchangeUnits& units, const TExchangeHeader& header)
{
    return Text(units, header, Xliff12);
}

QByteArray Xliff2Text(const TExchangeUnits& units, const TExchangeHeader& header)
{
    return Text(units, header, Xliff2);
}

void WriteXliffFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header)
{
    // The same encoder is run inside StoreExchangeText, which writes to path.
    StoreExchangeText(path, [&](TUtf8Text& text) { EncodeXliff(text, units, header, Xliff12); });
}

void WriteXliff2File(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header)
{
    StoreExchangeText(path, [&](TUtf8Text& text) { EncodeXliff(text, units, header, Xliff2); });
}
