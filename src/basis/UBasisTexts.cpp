#include "basis/UBasisTexts.h"

#include <algorithm>

// The text part: the number of texts (32 bits), their hashes ascending, where
// each begins and ends in the texts that follow (64 bits each), then the texts
// in UTF-8, in the order of the rows.
namespace {

constexpr qsizetype CountSize = sizeof(quint32);
constexpr qsizetype EntrySize = sizeof(TBasisHash) + 2 * sizeof(quint64);

template <typename T> T NumberAt(const QByteArray& bytes, qsizetype at)
{
    T n;
    std::memcpy(&n, bytes.constData() + at, sizeof n);
    return n;
}

qsizetype HashAt(quint32 i)
{
    return CountSize + qsizetype(i) * qsizetype(sizeof(TBasisHash));
}

qsizetype SpanAt(quint32 count, quint32 i)
{
    return HashAt(count) + qsizetype(i) * 2 * qsizetype(sizeof(quint64));
}

// The number of texts in the part when its table holds together, else -1.
qint64 CountOf(const QByteArray& part)
{
    if (part.size() < CountSize)
        return -1;
    const quint32 count = NumberAt<quint32>(part, 0);
    if (quint64(count) > quint64(part.size() - CountSize) / EntrySize)
        return -1;
    const quint64 textsSize = quint64(part.size() - SpanAt(count, count));
    for (quint32 i = 0; i < count; ++i) {
        const quint64 begin = NumberAt<quint64>(part, SpanAt(count, i));
        const quint64 end = NumberAt<quint64>(part, SpanAt(count, i) + qsizetype(sizeof(quint64)));
        if (begin > end || end > textsSize)
            return -1;
    }
    return count;
}

} // namespace

void TBasisTexts::Hold(TBasisHash hash, QStringView text)
{
    if (!FHeld.contains(hash))
        FHeld.insert(hash, text.isEmpty() ? QStringLiteral("") : text.toString());
}

void TBasisTexts::UsePart(TTextPartLoader load)
{
    FLoad = std::move(load);
    FPart.reset();
    FCount = 0;
}

const QByteArray& TBasisTexts::LoadedPart() const
{
    if (!FPart) {
        FPart = QByteArray();
        try {
            QByteArray part = FLoad ? FLoad() : QByteArray();
            if (const qint64 count = CountOf(part); count >= 0) {
                FCount = quint32(count);
                FPart = std::move(part);
            }
        } catch (const ELingridError&) {
            // Only the texts are lost: the rows keep their hashes.
        }
    }
    return *FPart;
}

QString TBasisTexts::Find(TBasisHash hash) const
{
    if (const auto held = FHeld.constFind(hash); held != FHeld.cend())
        return *held;
    const QByteArray& part = LoadedPart();
    // A binary search of the hashes, which lie ascending after the count.
    quint32 low = 0;
    quint32 high = FCount;
    while (low < high) {
        const quint32 middle = low + (high - low) / 2;
        if (NumberAt<TBasisHash>(part, HashAt(middle)) < hash)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == FCount || NumberAt<TBasisHash>(part, HashAt(low)) != hash)
        return {};
    const quint64 begin = NumberAt<quint64>(part, SpanAt(FCount, low));
    const quint64 end = NumberAt<quint64>(part, SpanAt(FCount, low) + qsizetype(sizeof(quint64)));
    const qsizetype textsAt = SpanAt(FCount, FCount);
    const QString text = QString::fromUtf8(part.constData() + textsAt + qsizetype(begin), qsizetype(end - begin));
    if (HashOfBasis(text) != hash)
        return {};
    // Null stands for none: an empty basis is an empty text.
    return text.isNull() ? QStringLiteral("") : text;
}

void TTextPartWriter::Add(TBasisHash hash, QStringView text)
{
    const quint64 begin = quint64(FTexts.Size());
    FTexts.BareUtf8(text);
    FEntries.push_back({hash, begin, quint64(FTexts.Size())});
}

// A text that several rows share is kept once in the table; the texts
// themselves are not searched for repeats.
QByteArray TTextPartWriter::Finish()
{
    std::sort(FEntries.begin(), FEntries.end(), [](const TEntry& a, const TEntry& b) { return a.Hash < b.Hash; });
    FEntries.erase(std::unique(FEntries.begin(), FEntries.end(),
                               [](const TEntry& a, const TEntry& b) { return a.Hash == b.Hash; }),
                   FEntries.end());
    TRecordWriter part;
    part.Fixed(quint32(FEntries.size()));
    for (const TEntry& entry : FEntries)
        part.Fixed(entry.Hash);
    for (const TEntry& entry : FEntries) {
        part.Fixed(entry.Begin);
        part.Fixed(entry.End);
    }
    part.Append(FTexts.Take());
    FEntries.clear();
    return part.Take();
}
