// The record of reference texts: reading and writing it.
#include "basis/UBasisRecord.h"

#include "basis/URecordBytes.h"
#include "basis/UReferenceBasis.h"
#include "data/UStrStrings.h"

#include <algorithm>
#include <functional>

// The record: its head (see RecordHeadSize), then the index: the groups,
// each its name, place and row count, then its rows, each the gap to its
// place after the row before, its name and the hash of its basis; then the
// text part (see TBasisTexts). Names are UTF-8.
//
// The first version had no text part: after its mark, the byte order number
// and the groups, each row's place, name and basis text, numbers all 32 bits
// and texts a count of UTF-16 units and the units.
namespace {

constexpr char RecordMark[8] = {'L', 'G', 'B', 'A', 'S', 'I', 'S', '\2'};
constexpr char FirstVersionMark[8] = {'L', 'G', 'B', 'A', 'S', 'I', 'S', '\1'};
constexpr quint32 ByteOrderMark = 0x01020304;

void ReadByteOrder(TRecordReader& in)
{
    if (in.Fixed<quint32>() != ByteOrderMark)
        throw ELingridError(QStringLiteral("it was written on a machine of another byte order"));
}

// The group of the name, tried first at its place at the time; the first of
// the groups of that name, which stands for them. -1 when there is none.
int GroupOf(const TGroupRows& rows, QAnyStringView name, quint64 place)
{
    const int g = place < quint64(rows.GroupCount()) && QAnyStringView::equal(rows.GroupName(int(place)), name)
                      ? int(place)
                      : rows.GroupNamed(name.toString());
    return g >= 0 ? rows.GroupsLike(g).front() : -1;
}

// How many rows ahead a scan asks for memory: enough to hide its latency.
constexpr int PrefetchDistance = 16;

// Whether the name is the row's. A UTF-8 name as long as the row's is ASCII
// if it is the row's: then compared as Latin-1, which is faster than decoding.
bool SameName(QStringView rowName, QUtf8StringView name)
{
    if (name.size() == rowName.size()) {
        const QLatin1StringView bytes(name.data(), name.size());
        return rowName == bytes && std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; });
    }
    return QAnyStringView::equal(rowName, name);
}

bool SameName(QStringView rowName, QStringView name)
{
    return rowName == name;
}

// Finds the rows of a group by their names: rows inserted or removed before
// a row move it and those after it alike, so the next is looked for where
// the shift of the last one puts it before it is looked up.
class TRowFinder {
public:
    explicit TRowFinder(const TEntryList* names) : FNames(names) {}

    // The row of the name that was at wasAt; -1 when the group has none.
    template <typename TName> int Find(qint64 wasAt, TName name)
    {
        if (!FNames)
            return -1;
        const qint64 r = wasAt + FShift;
        // The names lie apart in memory: those of the rows to come are fetched ahead.
        FNames->PrefetchLookupOf(*FNames, int(r + PrefetchDistance));
        if (r >= 0 && r < FNames->Count() && SameName(FNames->NameViewAt(int(r)), name))
            return int(r);
        const int found = FNames->FindEntry(name.toString());
        if (found >= 0)
            FShift = found - wasAt;
        return found;
    }

private:
    const TEntryList* FNames;
    qint64 FShift = 0;
};

// The record, at an address where its UTF-16 texts can be read in place:
// every field of the first version is a whole number of units long.
QByteArray AlignedForUtf16(const QByteArray& record)
{
    return quintptr(record.constData()) % alignof(char16_t) == 0 ? record
                                                                   : QByteArray(record.constData(), record.size());
}

// Calls group and row for the groups and rows of a record of the first
// version, read after its byte order number; the texts are views into it.
void ReadFirstVersionRows(TRecordReader& in, const std::function<void(QStringView name, quint32 place)>& group,
                          const std::function<void(qint64 wasAt, QStringView name, QStringView text)>& row)
{
    const auto text = [&in] {
        const quint32 length = in.Fixed<quint32>();
        const QByteArrayView units = in.Bytes(quint64(length) * 2);
        return QStringView(reinterpret_cast<const char16_t*>(units.data()), length);
    };
    // Each group and row takes three numbers at least.
    for (quint64 groups = in.Count(in.Fixed<quint32>(), 12); groups > 0; --groups) {
        const QStringView name = text();
        group(name, in.Fixed<quint32>());
        for (quint64 rows = in.Count(in.Fixed<quint32>(), 12); rows > 0; --rows) {
            const qint64 wasAt = in.Fixed<quint32>();
            const QStringView rowName = text();
            row(wasAt, rowName, text());
        }
    }
}

} // namespace

qint64 RecordIndexEnd(QByteArrayView head)
{
    TRecordReader in(head);
    if (head.size() < RecordHeadSize || !in.Skips(QByteArrayView(RecordMark, sizeof RecordMark))
        || in.Fixed<quint32>() != ByteOrderMark)
        return -1;
    const qint64 end = in.Fixed<qint64>();
    return end >= RecordHeadSize ? end : -1;
}

void TReferenceBasis::PlaceBasis(int group, int row, TBasisHash basis)
{
    for (const int like : FRows->GroupsLike(group))
        for (int at = row; at >= 0; at = FRows->NextRowOfSameName(like, at))
            FGroups[size_t(like)].Basis[size_t(at)] = basis;
}

QByteArray TReferenceBasis::Record(const TStrStrings& from) const
{
    // A group of an earlier one's name, and a row of an earlier one's name,
    // show the same texts: the first stands for them.
    std::vector<std::pair<int, std::vector<int>>> groups;
    for (int g = 0; g < int(FGroups.size()); ++g) {
        if (FRows->GroupsLike(g).front() != g)
            continue;
        const TEntryList& names = FRows->Names(g);
        std::vector<int> rows;
        for (int r = 0; r < names.Count(); ++r)
            if (const int first = names.FindEntryOf(names, r);
                FGroups[size_t(g)].Basis[size_t(r)] != NoBasis && (first < 0 || first == r))
                rows.push_back(r);
        if (!rows.empty())
            groups.emplace_back(g, std::move(rows));
    }

    TRecordWriter out;
    out.Append(QByteArrayView(RecordMark, sizeof RecordMark));
    out.Fixed(ByteOrderMark);
    const qsizetype indexEndAt = out.Size();
    out.Fixed(qint64(0));
    out.Variable(groups.size());
    // Most bases are the reference texts they were settled against; the
    // others were held or come from the record read.
    TTextPartWriter texts;
    for (const auto& [g, rows] : groups) {
        const TEntryList& names = FRows->Names(g);
        const TEntryList* references = from.GetSection(FRows->GroupName(g));
        out.Utf8(FRows->GroupName(g));
        out.Variable(quint64(g));
        out.Variable(rows.size());
        int previous = -1;
        for (const int r : rows) {
            out.Variable(quint64(r - previous - 1));
            previous = r;
            out.Utf8(names.NameViewAt(r));
            const TBasisHash basis = FGroups[size_t(g)].Basis[size_t(r)];
            out.Fixed(basis);
            const QStringView reference = ValueOf(references, names, r);
            if (HashOfBasis(reference) == basis)
                texts.Add(basis, reference);
            else if (const QString text = FTexts.Find(basis); !text.isNull())
                texts.Add(basis, text);
        }
    }
    out.FixedAt(indexEndAt, qint64(out.Size()));
    out.Append(texts.Finish());
    return out.Take();
}

void TReferenceBasis::ReadRecord(const TGroupRows& rows, const QByteArray& record, TTextPartLoader texts)
{
    Reset(rows);
    FTexts.Clear();
    try {
        const QByteArray bytes = AlignedForUtf16(record);
        TRecordReader in(bytes);
        if (in.Skips(QByteArrayView(RecordMark, sizeof RecordMark))) {
            ReadByteOrder(in);
            const qint64 indexEnd = in.Fixed<qint64>();
            if (indexEnd > record.size())
                throw ELingridError(QStringLiteral("it ends too soon"));
            if (indexEnd < in.At())
                throw ELingridError(QStringLiteral("its head is damaged"));
            TRecordReader index(QByteArrayView(record).first(indexEnd).sliced(in.At()));
            ReadIndex(index);
            if (!index.AtEnd())
                throw ELingridError(QStringLiteral("its index goes on past its end"));
            if (!texts)
                texts = [part = record.sliced(indexEnd)] { return part; };
            FTexts.UsePart(std::move(texts));
        } else if (in.Skips(QByteArrayView(FirstVersionMark, sizeof FirstVersionMark))) {
            ReadByteOrder(in);
            ReadFirstVersion(in, bytes);
            if (!in.AtEnd())
                throw ELingridError(QStringLiteral("it goes on past its end"));
        } else {
            throw ELingridError(QStringLiteral("it is no record of reference texts"));
        }
    } catch (const ELingridError&) {
        Reset(rows);
        FTexts.Clear();
        throw;
    }
}

void TReferenceBasis::ReadIndex(TRecordReader& in)
{
    // A group takes three bytes at least, a row ten.
    for (quint64 groups = in.Count(in.Variable(), 3); groups > 0; --groups) {
        const QUtf8StringView name(in.Utf8());
        const int g = GroupOf(*FRows, name, in.Variable());
        TRowFinder finder(g >= 0 ? &FRows->Names(g) : nullptr);
        qint64 wasAt = -1;
        for (quint64 rows = in.Count(in.Variable(), 10); rows > 0; --rows) {
            wasAt += qint64(in.Variable()) + 1;
            const QUtf8StringView rowName(in.Utf8());
            const TBasisHash basis = in.Fixed<TBasisHash>();
            if (basis == NoBasis)
                throw ELingridError(QStringLiteral("a row in it has no basis"));
            if (const int r = finder.Find(wasAt, rowName); r >= 0)
                PlaceBasis(g, r, basis);
        }
    }
}

// Its texts are read from the record itself when one is first needed; the
// next save writes them into a record of today.
void TReferenceBasis::ReadFirstVersion(TRecordReader& in, const QByteArray& record)
{
    int g = -1;
    TRowFinder finder(nullptr);
    ReadFirstVersionRows(
        in,
        [&](QStringView name, quint32 place) {
            g = GroupOf(*FRows, name, place);
            finder = TRowFinder(g >= 0 ? &FRows->Names(g) : nullptr);
        },
        [&](qint64 wasAt, QStringView name, QStringView text) {
            if (const int r = finder.Find(wasAt, name); r >= 0)
                PlaceBasis(g, r, HashOfBasis(text));
        });
    FTexts.UsePart([record] {
        TRecordReader texts(record);
        texts.Bytes(sizeof FirstVersionMark + sizeof ByteOrderMark);
        TTextPartWriter part;
        ReadFirstVersionRows(
            texts, [](QStringView, quint32) {},
            [&](qint64, QStringView, QStringView text) { part.Add(HashOfBasis(text), text); });
        return part.Finish();
    });
}
