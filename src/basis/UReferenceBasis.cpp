#include "basis/UReferenceBasis.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <algorithm>
#include <cstring>

namespace {

// How many rows ahead a scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

// The record: a mark with its version, a number in the writer's byte order,
// then the groups: name, place, row count, and each row's place, name and
// basis. Numbers are 32 bits, texts a count of UTF-16 units and the units.
constexpr char RecordMark[8] = {'L', 'G', 'B', 'A', 'S', 'I', 'S', '\1'};
constexpr quint32 ByteOrderMark = 0x01020304;

// A deep copy: bases read from a record point into it and must not outlive it.
QString Owned(const QString& text)
{
    return text.isNull() ? QString() : QString(text.unicode(), text.size());
}

// A basis of the text: never null, which stands for none.
QString BasisText(QStringView text)
{
    return text.isEmpty() ? QStringLiteral("") : text.toString();
}

// The value of the row in the table's section (may be null).
QStringView ValueOf(const TEntryList* values, const TEntryList& names, int row)
{
    return values ? values->LookupValueOf(names, row) : QStringView();
}

class TRecordWriter {
public:
    void Number(quint32 n) { FBytes.append(reinterpret_cast<const char*>(&n), sizeof n); }
    void Text(QStringView text)
    {
        Number(quint32(text.size()));
        FBytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    }
    qsizetype Size() const { return FBytes.size(); }
    void NumberAt(qsizetype at, quint32 n) { std::memcpy(FBytes.data() + at, &n, sizeof n); }
    QByteArray& Bytes() { return FBytes; }

private:
    QByteArray FBytes;
};

class TRecordReader {
public:
    explicit TRecordReader(const QByteArray& bytes) : FBytes(bytes) {}

    bool StartsWith(QByteArrayView mark)
    {
        if (!FBytes.startsWith(mark))
            return false;
        FAt = mark.size();
        return true;
    }
    quint32 Number()
    {
        Need(sizeof(quint32));
        quint32 n;
        std::memcpy(&n, FBytes.constData() + FAt, sizeof n);
        FAt += sizeof n;
        return n;
    }
    // A view into the bytes; texts start at even places, as every field is
    // a whole number of units long.
    QStringView Text()
    {
        const qsizetype length = Number();
        Need(length * 2);
        const QStringView text(reinterpret_cast<const char16_t*>(FBytes.constData() + FAt), length);
        FAt += length * 2;
        return text;
    }
    // As many items of at least `size` bytes each can be left.
    quint32 Count(qsizetype size)
    {
        const quint32 n = Number();
        Need(qsizetype(n) * size);
        return n;
    }
    bool AtEnd() const { return FAt == FBytes.size(); }

private:
    void Need(qsizetype size) const
    {
        if (size < 0 || FBytes.size() - FAt < size)
            throw ELingridError(QStringLiteral("it ends too soon"));
    }

    const QByteArray& FBytes;
    qsizetype FAt = 0;
};

} // namespace

void TReferenceBasis::Reset(const TGroupRows& rows)
{
    FRows = &rows;
    FGroups.assign(size_t(rows.GroupCount()), {});
    for (int g = 0; g < rows.GroupCount(); ++g)
        FGroups[size_t(g)].Basis.resize(size_t(rows.RowCount(g)));
    FChanged = 0;
    FRecord.clear();
}

void TReferenceBasis::TakeFrom(const TGroupRows& rows, const TStrStrings& older, const TStrStrings& to)
{
    Reset(rows);
    for (int g = 0; g < rows.GroupCount(); ++g) {
        const TEntryList& names = rows.Names(g);
        const TEntryList* references = older.GetSection(rows.GroupName(g));
        const TEntryList* translations = to.GetSection(rows.GroupName(g));
        std::vector<QString>& basis = FGroups[size_t(g)].Basis;
        for (int r = 0; translations && r < names.Count(); ++r)
            if (!translations->LookupValueOf(names, r).isEmpty())
                basis[size_t(r)] = BasisText(ValueOf(references, names, r));
    }
}

QStringView TReferenceBasis::BasisAt(TRowPos row) const
{
    return FGroups[size_t(row.Group)].Basis[size_t(row.Index)];
}

void TReferenceBasis::ForEachAlike(TRowPos row, const std::function<void(TRowPos)>& visit) const
{
    const TEntryList& names = FRows->Names(row.Group);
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

QString TReferenceBasis::SetBasis(const TStrStrings& from, const TStrStrings& to, TRowPos row, const QString& text)
{
    QString before = Owned(FGroups[size_t(row.Group)].Basis[size_t(row.Index)]);
    const QString kept = Owned(text);
    ForEachAlike(row, [&](TRowPos alike) {
        FGroups[size_t(alike.Group)].Basis[size_t(alike.Index)] = kept;
        SetChanged(alike, FindsChanged(from, to, alike));
    });
    return before;
}

QString TReferenceBasis::MarkUpToDate(const TStrStrings& from, const TStrStrings& to, TRowPos row)
{
    const QStringView reference = ValueOf(from.GetSection(FRows->GroupName(row.Group)), FRows->Names(row.Group),
                                          row.Index);
    return SetBasis(from, to, row, BasisText(reference));
}

void TReferenceBasis::Settle(const TStrStrings& from, const TStrStrings& to)
{
    for (int g = 0; g < int(FGroups.size()); ++g) {
        const TEntryList& names = FRows->Names(g);
        const TEntryList* references = from.GetSection(FRows->GroupName(g));
        const TEntryList* translations = to.GetSection(FRows->GroupName(g));
        std::vector<QString>& basis = FGroups[size_t(g)].Basis;
        for (int r = 0; r < names.Count(); ++r) {
            QString& rowBasis = basis[size_t(r)];
            if (ValueOf(translations, names, r).isEmpty())
                rowBasis = QString();
            else if (rowBasis.isNull())
                rowBasis = BasisText(ValueOf(references, names, r));
        }
    }
}

bool TReferenceBasis::FindsChanged(const TStrStrings& from, const TStrStrings& to, TRowPos row) const
{
    const QString& basis = FGroups[size_t(row.Group)].Basis[size_t(row.Index)];
    if (basis.isNull())
        return false;
    const QString& group = FRows->GroupName(row.Group);
    const TEntryList& names = FRows->Names(row.Group);
    return QStringView(basis) != ValueOf(from.GetSection(group), names, row.Index)
           && !ValueOf(to.GetSection(group), names, row.Index).isEmpty();
}

void TReferenceBasis::SetChanged(TRowPos row, bool changed)
{
    std::vector<int>& rows = FGroups[size_t(row.Group)].Changed;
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
        if (!translations)
            continue;
        const bool inStep = references && FRows->InStep(g, *references);
        // Most bases are the reference text: the translation is looked up
        // only for the few that are not.
        for (int r = 0; r < names.Count(); ++r) {
            const QString& basis = group.Basis[size_t(r)];
            if (basis.isNull())
                continue;
            if (!inStep && references)
                references->PrefetchLookupOf(names, r + PrefetchDistance);
            const QStringView reference = inStep ? references->ValueViewAt(r) : ValueOf(references, names, r);
            if (QStringView(basis) != reference && !translations->LookupValueOf(names, r).isEmpty())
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

QByteArray TReferenceBasis::Record() const
{
    TRecordWriter out;
    out.Bytes().append(RecordMark, sizeof RecordMark);
    out.Number(ByteOrderMark);
    const qsizetype groupCountAt = out.Size();
    out.Number(0);
    quint32 groups = 0;
    for (int g = 0; g < int(FGroups.size()); ++g) {
        // A group of an earlier one's name, and a row of an earlier one's
        // name, show the same texts: the first stands for them.
        if (FRows->GroupsLike(g).front() != g)
            continue;
        const TEntryList& names = FRows->Names(g);
        const std::vector<QString>& basis = FGroups[size_t(g)].Basis;
        const qsizetype groupAt = out.Size();
        out.Text(FRows->GroupName(g));
        out.Number(quint32(g));
        const qsizetype rowCountAt = out.Size();
        out.Number(0);
        quint32 rows = 0;
        for (int r = 0; r < names.Count(); ++r) {
            if (basis[size_t(r)].isNull())
                continue;
            if (const int first = names.FindEntryOf(names, r); first >= 0 && first != r)
                continue;
            out.Number(quint32(r));
            out.Text(names.NameViewAt(r));
            out.Text(basis[size_t(r)]);
            ++rows;
        }
        if (rows == 0) {
            out.Bytes().truncate(groupAt);
            continue;
        }
        out.NumberAt(rowCountAt, rows);
        ++groups;
    }
    out.NumberAt(groupCountAt, groups);
    return std::move(out.Bytes());
}

void TReferenceBasis::ReadRecord(const TGroupRows& rows, QByteArray record)
{
    Reset(rows);
    // The bases point into the record: its texts must lie at even addresses.
    if (quintptr(record.constData()) % alignof(char16_t) != 0)
        record = QByteArray(record.constData(), record.size());
    try {
        TRecordReader in(record);
        if (!in.StartsWith(QByteArrayView(RecordMark, sizeof RecordMark)))
            throw ELingridError(QStringLiteral("it is no record of reference texts"));
        if (in.Number() != ByteOrderMark)
            throw ELingridError(QStringLiteral("it was written on a machine of another byte order"));
        // Each group and row takes three numbers at least.
        for (quint32 groups = in.Count(12); groups > 0; --groups) {
            const QStringView name = in.Text();
            const quint32 place = in.Number();
            const quint32 count = in.Count(12);
            int g = place < quint32(rows.GroupCount()) && rows.GroupName(int(place)) == name
                        ? int(place)
                        : rows.GroupNamed(name.toString());
            if (g >= 0)
                g = rows.GroupsLike(g).front();
            const TEntryList* names = g >= 0 ? &rows.Names(g) : nullptr;
            // Rows inserted or removed before a row move it and those after it alike.
            qint64 shift = 0;
            for (quint32 i = 0; i < count; ++i) {
                const qint64 wasAt = in.Number();
                const QStringView rowName = in.Text();
                const QStringView text = in.Text();
                if (!names)
                    continue;
                qint64 r = wasAt + shift;
                if (r >= names->Count() || names->NameViewAt(int(r)) != rowName) {
                    r = names->FindEntry(rowName.toString());
                    if (r < 0)
                        continue;
                    shift = r - wasAt;
                }
                const QString basis = text.isEmpty() ? QStringLiteral("")
                                                     : QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()),
                                                                            text.size());
                for (const int like : rows.GroupsLike(g))
                    for (int at = int(r); at >= 0; at = rows.NextRowOfSameName(like, at))
                        FGroups[size_t(like)].Basis[size_t(at)] = basis;
            }
        }
        if (!in.AtEnd())
            throw ELingridError(QStringLiteral("it goes on past its end"));
    } catch (const ELingridError&) {
        Reset(rows);
        throw;
    }
    FRecord = std::move(record);
}
