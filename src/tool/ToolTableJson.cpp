/*
 * Argument parsing and JSON conversion for string tables. WriteTableJson streams a table out as
 * JSON in buffered blocks. TableFromJson stores the entries of JSON of the same shape, a list of
 * sections each with a name and two-element entries, after ScanJsonTable has checked the whole
 * input.
 */
#include "tool/ToolTableJson.h"

#include "data/UStrStrings.h"
#include "tool/ToolJsonStrings.h"
#include "tool/ToolJsonTableScan.h"

#include <cstring>

// After "--", every argument is a path, even "--keep-empty" or one that starts with "-". A lone
// "-" is always a path. Any other dash argument before "--" is refused, and so is a path count
// other than count.
bool ParseKeepEmptyAndPaths(const QStringList& args, bool& keepEmpty, QStringList& paths, qsizetype count)
{
    keepEmpty = false;
    paths.clear();
    bool options = true;
    for (const QString& arg : args) {
        if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg == QLatin1String("--keep-empty")) {
            keepEmpty = true;
        } else if (options && arg.startsWith(u'-') && arg.size() > 1) {
            return false;
        } else {
            paths += arg;
        }
    }
    return paths.size() == count;
}

void WriteTableJson(const TStrStrings& table, const std::function<void(QByteArrayView)>& out)
{
    // Compact JSON, each section's name before its entries, as people read it.
    constexpr qsizetype Block = 1 << 16;
    QByteArray buffer(Block, Qt::Uninitialized);
    qsizetype used = 0;
    // room(n) gives space for n more bytes. When they don't fit, it first hands the filled part to
    // out, and it grows the buffer when n alone is larger than it. Callers then advance used by
    // what they wrote.
    auto room = [&](qsizetype n) {
        if (used + n > buffer.size()) {
            out(QByteArrayView(buffer.constData(), used));
            used = 0;
            if (n > buffer.size())
                buffer.resize(n);
        }
        return buffer.data() + used;
    };
    auto literal = [&](QByteArrayView text) {
        std::memcpy(room(text.size()), text.data(), size_t(text.size()));
        used += text.size();
    };
    auto string = [&](QStringView text) {
        char* const begin = room(JsonStringRoom(text));
        used += WriteJsonString(begin, text) - begin;
    };
    literal("[");
    for (int s = 0; s < table.SectionCount(); ++s) {
        const TEntryList& list = table.EntriesAt(s);
        literal(s ? ",{\"name\":" : "{\"name\":");
        string(table.SectionName(s));
        literal(",\"entries\":[");
        for (int i = 0; i < list.Count(); ++i) {
            literal(i ? ",[" : "[");
            string(list.NameViewAt(i));
            literal(",");
            string(list.ValueViewAt(i));
            literal("]");
        }
        literal("]}");
    }
    literal("]\n");
    // Flushes the last, partly filled block. out is called at least once, even for a table with no
    // sections, which gives "[]\n".
    out(QByteArrayView(buffer.constData(), used));
}

void TableFromJson(QByteArrayView json, TStrStrings& table)
{
    // Everything is checked before the first entry is stored.
    const TJsonTableSpans spans = ScanJsonTable(json);
    auto text = [json](TJsonTableSpans::TSpan span) {
        return DecodeJsonString(json.sliced(span.Begin, span.End - span.Begin));
    };
    TJsonTableSpans::TSpan name, value;
    for (const TJsonTableSpans::TSection& section : spans.Sections) {
        TJsonEntryWalker entries(json, section);
        // A section with no entries is skipped, so no empty section is stored and its name is
        // never decoded.
        if (!entries.Next(name, value))
            continue;
        const QString sectionName = text(section.Name);
        do
            table.StoreValue(sectionName, text(name), text(value));
        while (entries.Next(name, value));
    }
    table.FinishStoring();
}
