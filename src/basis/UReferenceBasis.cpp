/*
 * Keeps, for each row of each group of the TGroupRows last given to Reset, the hash of the
 * reference text its translation was made against (NoBasis for none), and per group an ascending
 * list of the rows whose reference now hashes otherwise while they still have a translation.
 * Reset, TakeFrom and Settle build the bases, SetBasis and MarkUpToDate change one row together
 * with every row of its name in groups alike, and Refresh or RefreshRow bring the changed lists up
 * to date. FChanged is the total length of those lists, kept by Refresh and SetChanged. FRows
 * keeps only the address of the rows, so they must outlive this object or the next Reset.
 */
#include "basis/UReferenceBasis.h"

#include "data/UStrStrings.h"

#include <algorithm>

namespace {

// How many rows ahead a scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

} // namespace

// A group missing from the strings reads as an empty text, whose hash is a real basis, not
// NoBasis.
QStringView TReferenceBasis::ValueOf(const TEntryList* values, const TEntryList& names, int row)
{
    return values ? values->LookupValueOf(names, row) : QStringView();
}

void TReferenceBasis::Reset(const TGroupRows& rows)
{
    FRows = &rows;
    // assign drops every old group, so both the bases and the changed lists start empty.
    FGroups.assign(size_t(rows.GroupCount()), {});
    for (int g = 0; g < rows.GroupCount(); ++g)
        FGroups[size_t(g)].Basis.resize(size_t(rows.RowCount(g)));
    FChanged = 0;
}

// Every row with a non-empty translation gets the hash of its reference in older, which is held so
// that BasisText can show it; the changed lists stay empty until Refresh.
void TReferenceBasis::TakeFrom(const TGroupRows& rows, const TStrStrings& older, const TStrStrings& to)
{
    Reset(rows);
    for (int g = 0; g < rows.GroupCount(); ++g) {
        const TEntryList& names = rows.Names(g);
        const TEntryList* references = older.GetSection(rows.GroupName(g));
        const TEntryList* translations = to.GetSection(rows.GroupName(g));
        std::vector<TBasisHash>& basis = FGroups[size_t(g)].Basis;
        for (int r = 0; translations && r < names.Count(); ++r) {
            if (translations->LookupValueOf(names, r).isEmpty())
                continue;
            const QStringView text = ValueOf(references, names, r);
            basis[size_t(r)] = HashOfBasis(text);
            FTexts.Hold(basis[size_t(r)], text);
        }
    }
}

// Null both for a row without a basis and for a hash whose text is neither held nor found in the
// record's part.
QString TReferenceBasis::BasisText(TRowPos row) const
{
    const TBasisHash basis = BasisAt(row);
    return basis == NoBasis ? QString() : FTexts.Find(basis);
}

void TReferenceBasis::ForEachAlike(TRowPos row, const std::function<void(TRowPos)>& visit) const
{
    const TEntryList& names = FRows->Names(row.Group);
    // The visit starts at the first row of this name, so each row of a shared name reaches the
    // whole chain; when the name has no row, first is -1 and only the direct visit below is made.
    const int first = names.FindEntryOf(names, row.Index);
    for (const int g : FRows->GroupsLike(row.Group)) {
        bool reached = false;
        for (int r = first; r >= 0; r = FRows->NextRowOfSameName(g, r)) {
            visit({g, r});
            reached = reached || r == row.Index;
        }
        // A row without a name is chained to none.
        if (!reached)
            visit({g, row.Index});
    }
}

// Returns the basis the row had before; each alike row gets the new one and its changed mark is
// recomputed at once, so NoBasis clears every mark.
TBasisHash TReferenceBasis::SetBasis(const TStrStrings& from, const TStrStrings& to, TRowPos row, TBasisHash basis)
{
    const TBasisHash before = BasisAt(row);
    ForEachAlike(row, [&](TRowPos alike) {
        FGroups[size_t(alike.Group)].Basis[size_t(alike.Index)] = basis;
        SetChanged(alike, FindsChanged(from, to, alike));
    });
    return before;
}

// The text is held: should the reference change later, it shows what the row was translated against.
TBasisHash TReferenceBasis::MarkUpToDate(const TStrStrings& from, const TStrStrings& to, TRowPos row)
{
    const QStringView reference = ValueOf(from.GetSection(FRows->GroupName(row.Group)), FRows->Names(row.Group),
                                          row.Index);
    // The hash of today's reference, so FindsChanged then gives false for this row and for each
    // alike row of the same reference.
    const TBasisHash basis = HashOfBasis(reference);
    FTexts.Hold(basis, reference);
    return SetBasis(from, to, row, basis);
}

void TReferenceBasis::Settle(const TStrStrings& from, const TStrStrings& to)
{
    for (int g = 0; g < int(FGroups.size()); ++g) {
        const TEntryList& names = FRows->Names(g);
        const TEntryList* references = from.GetSection(FRows->GroupName(g));
        const TEntryList* translations = to.GetSection(FRows->GroupName(g));
        std::vector<TBasisHash>& basis = FGroups[size_t(g)].Basis;
        // Untranslated rows lose their basis, translated rows without one take today's reference
        // and so count as up to date, and existing bases are kept.
        for (int r = 0; r < names.Count(); ++r) {
            TBasisHash& rowBasis = basis[size_t(r)];
            if (ValueOf(translations, names, r).isEmpty())
                rowBasis = NoBasis;
            else if (rowBasis == NoBasis)
                rowBasis = HashOfBasis(ValueOf(references, names, r));
        }
    }
}

bool TReferenceBasis::FindsChanged(const TStrStrings& from, const TStrStrings& to, TRowPos row) const
{
    const TBasisHash basis = BasisAt(row);
    if (basis == NoBasis)
        return false;
    const QString& group = FRows->GroupName(row.Group);
    const TEntryList& names = FRows->Names(row.Group);
    return basis != HashOfBasis(ValueOf(from.GetSection(group), names, row.Index))
           && !ValueOf(to.GetSection(group), names, row.Index).isEmpty();
}

void TReferenceBasis::SetChanged(TRowPos row, bool changed)
{
    std::vector<int>& rows = FGroups[size_t(row.Group)].Changed;
    // Changed stays ascending and free of duplicates; FChanged moves only when membership flips,
    // so setting the same state twice changes nothing.
    const auto at = std::lower_bound(rows.begin(), rows.end(), row.Index);
    const bool was = at != rows.end() && *at == row.Index;
    if (changed && !was) {
        rows.insert(at, row.Index);
        ++FChanged;
    } else if (!changed && was) {
        rows.erase(at);
        --FChanged;
    }
}

void TReferenceBasis::Refresh(const TStrStrings& from, const TStrStrings& to)
{
    FChanged = 0;
    for (int g = 0; g < int(FGroups.size()); ++g) {
        TGroup& group = FGroups[size_t(g)];
        group.Changed.clear();
        const TEntryList& names = FRows->Names(g);
        const TEntryList* references = from.GetSection(FRows->GroupName(g));
        const TEntryList* translations = to.GetSection(FRows->GroupName(g));
        // A group missing from the translations keeps an empty changed list.
        if (!translations)
            continue;
        const bool inStep = references && FRows->InStep(g, *references);
        // Most bases are the reference text: the translation is looked up
        // only for the few that are not.
        for (int r = 0; r < names.Count(); ++r) {
            const TBasisHash basis = group.Basis[size_t(r)];
            if (basis == NoBasis)
                continue;
            // When InStep holds, row r's reference is read at index r with no lookup; otherwise it
            // is looked up by name, with the row PrefetchDistance ahead fetched early.
            if (!inStep && references)
                references->PrefetchLookupOf(names, r + PrefetchDistance);
            const QStringView reference = inStep ? references->ValueViewAt(r) : ValueOf(references, names, r);
            if (basis != HashOfBasis(reference) && !translations->LookupValueOf(names, r).isEmpty())
                group.Changed.push_back(r);
        }
        FChanged += qint64(group.Changed.size());
    }
}

void TReferenceBasis::RefreshRow(const TStrStrings& from, const TStrStrings& to, TRowPos row)
{
    ForEachAlike(row, [&](TRowPos alike) { SetChanged(alike, FindsChanged(from, to, alike)); });
}

bool TReferenceBasis::IsChanged(TRowPos row) const
{
    const std::vector<int>& rows = FGroups[size_t(row.Group)].Changed;
    // The binary search relies on the list being ascending.
    return std::binary_search(rows.begin(), rows.end(), row.Index);
}

std::optional<TRowPos> TReferenceBasis::FindChanged(TRowPos from, TSearchDirection direction) const
{
    const bool forward = direction == TSearchDirection::Forward;
    const auto found
        = SearchStretches(int(FGroups.size()), from, direction, false, [&](const TStretch& s) -> std::optional<int> {
              const std::vector<int>& rows = FGroups[size_t(s.Group)].Changed;
              const auto low = std::lower_bound(rows.begin(), rows.end(), s.Low);
              const auto end = std::lower_bound(low, rows.end(), s.End);
              if (low == end)
                  return std::nullopt;
              return forward ? *low : *std::prev(end);
          });
    return found ? std::optional<TRowPos>(found->Row) : std::nullopt;
}
