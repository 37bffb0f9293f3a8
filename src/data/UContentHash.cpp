/*
 * Hashes a byte stream in fixed 64 KiB blocks chained through FHash. Buffering in FPending means
 * the chain sees the same block boundaries however the input was split.
 */
#include "data/UContentHash.h"

#include <QHash>
#include <algorithm>

void TContentHash::Add(QByteArrayView bytes)
{
    if (!FPending.isEmpty()) {
        const qsizetype take = std::min(Block - FPending.size(), bytes.size());
        FPending.append(bytes.first(take));
        bytes = bytes.sliced(take);
        if (FPending.size() < Block)
            return;
        FHash = qHashBits(FPending.constData(), size_t(Block), FHash);
        FPending.clear();
    }
    // Whole blocks straight from the reader's buffer.
    for (; bytes.size() >= Block; bytes = bytes.sliced(Block))
        FHash = qHashBits(bytes.data(), size_t(Block), FHash);
    FPending.append(bytes);
}

size_t TContentHash::Result() const
{
    // The short last piece is hashed here without being consumed, so Add may continue afterwards.
    return FPending.isEmpty() ? FHash : qHashBits(FPending.constData(), size_t(FPending.size()), FHash);
}
