#include "exchange/UExchangeUnits.h"

#include "data/UFileStore.h"
#include "data/UStrStrings.h"
#include "exchange/UUtf8Text.h"

namespace {

bool NeedsEscape(QStringView part)
{
    return part.contains(u'/') || part.contains(u'\\');
}

QString Escaped(QStringView part)
{
    QString escaped;
    escaped.reserve(part.size() + 4);
    for (const QChar c : part) {
        if (c == u'/' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

} // namespace

QString RowId(QStringView section, QStringView name)
{
    const TRowIdParts parts(section, name);
    return parts.Section().toString() + u'/' + parts.Name().toString();
}

TRowIdParts::TRowIdParts(QStringView section, QStringView name) : FSection(section), FName(name)
{
    if (NeedsEscape(section)) {
        FEscapedSection = Escaped(section);
        FSection = FEscapedSection;
    }
    if (NeedsEscape(name)) {
        FEscapedName = Escaped(name);
        FName = FEscapedName;
    }
}

TExchangeUnits::TExchangeUnits(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to)
    : FGlobalized(&globalized), FFrom(&from), FTo(&to)
{
}

TExchangeUnits::TExchangeUnits(const std::vector<TExchangeUnit>& units) : FUnits(&units) {}

qsizetype TExchangeUnits::Count() const
{
    if (FUnits)
        return qsizetype(FUnits->size());
    qsizetype count = 0;
    for (int s = 0; s < FGlobalized->SectionCount(); ++s)
        count += FGlobalized->EntriesAt(s).Count();
    return count;
}

void TExchangeUnits::ForEach(const std::function<void(const TExchangeUnitView&)>& visit) const
{
    if (FUnits) {
        for (const TExchangeUnit& unit : *FUnits)
            visit({unit.Section, unit.Name, unit.Source, unit.Target});
        return;
    }
    // How many entries ahead the walk asks for memory: enough to hide its latency.
    constexpr int PrefetchDistance = 16;
    for (int s = 0; s < FGlobalized->SectionCount(); ++s) {
        const QString section = FGlobalized->SectionName(s);
        const TEntryList& names = FGlobalized->EntriesAt(s);
        const TEntryList* sources = FFrom->GetSection(section);
        const TEntryList* targets = FTo->GetSection(section);
        for (int e = 0; e < names.Count(); ++e) {
            if (sources)
                sources->PrefetchLookupOf(names, e + PrefetchDistance);
            if (targets)
                targets->PrefetchLookupOf(names, e + PrefetchDistance);
            visit({section, names.NameViewAt(e), sources ? sources->LookupValueOf(names, e) : QStringView(),
                   targets ? targets->LookupValueOf(names, e) : QStringView()});
        }
    }
}

void StoreExchangeText(const QString& path, const std::function<void(TUtf8Text&)>& encode)
{
    StoreFile(path, [&encode](const TByteSink& sink) {
        TUtf8Text text(sink);
        encode(text);
        text.Flush();
    });
}
