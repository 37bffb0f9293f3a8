#include "basis/UBasisTexts.h"

#include "basis/URecordBytes.h"

#include <algorithm>

// The text part: the number of texts (32 bits), their hashes ascending, the
// end of each text in the texts that follow (64 bits each), then the texts in
// UTF-8.
namespace {

constexpr qsizetype CountSize = sizeof(quint32);
constexpr qsizetype EntrySize = sizeof(TBasisHash) + sizeof(quint64);

template <typename T> T NumberAt(const QByteArray& bytes, qsizetype at)
{
    T n;
    std::memcpy(&n, bytes.constData() + at, sizeof n);
    return n;
}

// The number of texts in the part when its table and ends hold together, else -1.
qint64 CountOf(const QByteArray& part)
{
    if (part.size() < CountSize)
        return -1;
    const quint32 count = NumberAt<quint32>(part, 0);
    if (quint64(count) > quint64(part.size() - CountSize) / EntrySize)
        return -1;
    const qsizetype endsAt = CountSize + qsizetype(count) * qsizetype(sizeof(TBasisHash));
    const qsizetype textsAt = CountSize + qsizetype(count) * EntrySize;
    quint64 previous = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint64 end = NumberAt<quint64>(part, endsAt + qsizetype(i) * qsizetype(sizeof(quint64)));
        if (end < previous)
            return -1;
        previous = end;
    }
    return previous == quint64(part.size() - textsAt) ? qint64(count) : -1;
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
    qsizetype low = 0;
    qsizetype high = FCount;
    while (low < high) {
        const qsizetype middle = (low + high) / 2;
        if (NumberAt<TBasisHash>(part, CountSize + middle * qsizetype(sizeof(TBasisHash))) < hash)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == FCount || NumberAt<TBasisHash>(part, CountSize + low * qsizetype(sizeof(TBasisHash))) != hash)
        return {};
    const qsizetype endsAt = CountSize + qsizetype(FCount) * qsizetype(sizeof(TBasisHash));
    const qsizetype textsAt = CountSize + qsizetype(FCount) * EntrySize;
    const quint64 start = low == 0 ? 0 : NumberAt<quint64>(part, endsAt + (low - 1) * qsizetype(sizeof(quint64)));
    const quint64 end = NumberAt<quint64>(part, endsAt + low * qsizetype(sizeof(quint64)));
    const QString text = QString::fromUtf8(part.constData() + textsAt + qsizetype(start), qsizetype(end - start));
    if (HashOfBasis(text) != hash)
        return {};
    // Null stands for none: an empty basis is an empty text.
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray TBasisTexts::Part(std::vector<std::pair<TBasisHash, QStringView>> texts)
{
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    texts.erase(std::unique(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                texts.end());
    TRecordWriter table;
    TRecordWriter utf8;
    table.Fixed(quint32(texts.size()));
    for (const auto& [hash, text] : texts)
        table.Fixed(hash);
    for (const auto& [hash, text] : texts) {
        utf8.Append(text.toUtf8());
        table.Fixed(quint64(utf8.Size()));
    }
    table.Append(utf8.Take());
    return table.Take();
}
