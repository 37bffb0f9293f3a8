#include "tool/ToolTableJson.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <utility>
#include <vector>

bool ParseKeepEmptyAndPath(const QStringList& args, bool& keepEmpty, QString& path)
{
    keepEmpty = false;
    path.clear();
    bool options = true;
    int paths = 0;
    for (const QString& arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg == QLatin1String("--keep-empty")) {
            keepEmpty = true;
        } else if (options && arg.startsWith(u'-') && arg.size() > 1) {
            return false;
        } else {
            path = arg;
            ++paths;
        }
    }
    return paths == 1;
}

QByteArray TableToJson(const TStrStrings& table)
{
    QJsonArray sections;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const TEntryList& list = table.EntriesAt(s);
        QJsonArray entries;
        for (int i = 0; i < list.Count(); ++i)
            entries.append(QJsonArray{list.NameAt(i), list.ValueAt(i)});
        sections.append(QJsonObject{{QStringLiteral("name"), table.SectionName(s)},
                                    {QStringLiteral("entries"), entries}});
    }
    return QJsonDocument(sections).toJson(QJsonDocument::Compact) + '\n';
}

namespace {

struct TTriple {
    QString Section, Name, Value;
};

// The JSON reader decodes strings with QString::fromUtf8, which drops a
// leading byte-order mark. Every raw U+FEFF after the input's own mark is
// written as the escape \ufeff, which the reader keeps; an error offset
// still counts the input's bytes.
struct TEscapedJson {
    QByteArray Json;
    std::vector<qsizetype> Escapes; // offsets in Json, in order
    qsizetype InputOffset(qsizetype offset) const
    {
        qsizetype before = 0;
        while (before < qsizetype(Escapes.size()) && Escapes[size_t(before)] < offset)
            ++before;
        return offset - before * (EscapeSize - BomSize);
    }
    static constexpr qsizetype BomSize = 3;
    static constexpr qsizetype EscapeSize = 6;
};

TEscapedJson EscapeByteOrderMarks(const QByteArray& input)
{
    const QByteArrayView bom("\xEF\xBB\xBF");
    TEscapedJson escaped;
    qsizetype from = input.startsWith(bom) ? bom.size() : 0;
    escaped.Json = input.left(from);
    for (qsizetype at = input.indexOf(bom, from); at >= 0; at = input.indexOf(bom, from)) {
        escaped.Json += QByteArrayView(input).sliced(from, at - from);
        escaped.Escapes.push_back(escaped.Json.size());
        escaped.Json += "\\ufeff";
        from = at + bom.size();
    }
    escaped.Json += QByteArrayView(input).sliced(from);
    return escaped;
}

[[noreturn]] void Invalid(const QString& where, const QString& what)
{
    throw ELingridError(QStringLiteral("invalid input: %1 %2").arg(where, what));
}

} // namespace

void TableFromJson(const QByteArray& json, TStrStrings& table)
{
    const TEscapedJson escaped = EscapeByteOrderMarks(json);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(escaped.Json, &error);
    if (error.error != QJsonParseError::NoError)
        throw ELingridError(QStringLiteral("input is not JSON: %1 at offset %2")
                                .arg(error.errorString())
                                .arg(escaped.InputOffset(error.offset)));
    if (!doc.isArray())
        Invalid(QStringLiteral("the input"), QStringLiteral("must be an array of sections"));
    // Checked completely before anything is stored.
    std::vector<TTriple> triples;
    const QJsonArray sections = doc.array();
    for (qsizetype s = 0; s < sections.size(); ++s) {
        const QString where = QStringLiteral("section %1").arg(s + 1);
        const QJsonObject section = sections[s].toObject();
        if (!sections[s].isObject() || !section.value(QStringLiteral("name")).isString()
            || !section.value(QStringLiteral("entries")).isArray())
            Invalid(where, QStringLiteral("must be an object with a string \"name\" and an array \"entries\""));
        const QString name = section.value(QStringLiteral("name")).toString();
        const QJsonArray entries = section.value(QStringLiteral("entries")).toArray();
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const QJsonArray pair = entries[e].toArray();
            if (!entries[e].isArray() || pair.size() != 2 || !pair[0].isString() || !pair[1].isString())
                Invalid(QStringLiteral("entry %1 of %2").arg(e + 1).arg(where),
                        QStringLiteral("must be a pair of strings [name, value]"));
            triples.push_back({name, pair[0].toString(), pair[1].toString()});
        }
    }
    for (const TTriple& t : triples)
        table.SetValue(t.Section, t.Name, t.Value);
}
