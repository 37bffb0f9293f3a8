/*
 * Builds escaped row ids and hands an export's units to writers. The units come either from a
 * ready vector or from a walk over the globalized table, with source and target texts looked up in
 * the from and to tables. Writers pass a visitor to ForEach and can use TSectionRun to escape a
 * section's id part once per run instead of once per row. StoreExchangeText runs the encoder on a
 * UTF-8 text over the file store's sink.
 */
#include "exchange/UExchangeUnits.h"

#include "data/UFileStore.h"
#include "data/UStrStrings.h"
#include "exchange/UUtf8Text.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// Whether part holds a '/' or '\\'. Names are short and every exported row
// asks for its own: one inline pass, 8 units at a time.
bool NeedsEscape(QStringView part)
{
    const char16_t* s = part.utf16();
    const qsizetype size = part.size();
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i slash = _mm_set1_epi16(u'/');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    // Each pass compares eight UTF-16 units with both characters, and any set bit of the mask is a
    // match. The scalar loop takes the units that remain, or all of them without SSE2.
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(units, slash), _mm_cmpeq_epi16(units, backslash))))
            return true;
    }
#endif
    for (; i < size; ++i)
        if (s[i] == u'/' || s[i] == u'\\')
            return true;
    return false;
}

} // namespace

QStringView RowIdPart(QStringView part, QString& storage)
{
    // The result views either part or storage, so whichever one it views must outlive it.
    if (!NeedsEscape(part))
        return part;
    storage.clear();
    storage.reserve(part.size() + 4);
    for (const QChar c : part) {
        if (c == u'/' || c == u'\\')
            storage += u'\\';
        storage += c;
    }
    return storage;
}

// Escaping keeps ids apart: section "A/B" with name "C" gives "A\/B/C", while section "A" with
// name "B/C" gives "A/B\/C".
QString RowId(QStringView section, QStringView name)
{
    QString sectionStorage, nameStorage;
    const QStringView sectionPart = RowIdPart(section, sectionStorage);
    const QStringView namePart = RowIdPart(name, nameStorage);
    QString id;
    id.reserve(sectionPart.size() + 1 + namePart.size());
    id.append(sectionPart).append(u'/').append(namePart);
    return id;
}

bool TSectionRun::Begins(const TExchangeUnitView& unit)
{
    // The units of one section of a table share its name's text.
    if (FStarted && ((unit.Section.data() == FSection.data() && unit.Section.size() == FSection.size()) ||
                     unit.Section == FSection))
        return false;
    // A new run keeps a view of its section and copies it into FStorage only when it needs
    // escaping.
    FStarted = true;
    FSection = unit.Section;
    FIdPart = RowIdPart(FSection, FStorage);
    return true;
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
    // Without a unit vector, the count is every entry of every section of the globalized table.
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
            // Asking 16 entries ahead lets memory loads overlap with the rows being visited. A
            // table that lacks the section gives empty source or target views.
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
    // Flush runs only after encode returns, inside the callback given to StoreFile; when encode
    // throws, Flush is skipped.
    StoreFile(path, [&encode](const TByteSink& sink) {
        TUtf8Text text(sink);
        encode(text);
        text.Flush();
    });
}
