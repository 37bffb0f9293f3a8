#pragma once

#include <QByteArray>
#include <QByteArrayView>

// A hash of a file's bytes taken as they stream past in pieces of any size:
// the same bytes give the same hash however they were cut, so a reader's
// chunks and a later read of the whole file agree.
class TContentHash {
public:
    void Add(QByteArrayView bytes);
    // Of the bytes added so far.
    size_t Result() const;

private:
    // The bytes are hashed in blocks of this size, the last one shorter.
    static constexpr qsizetype Block = 1 << 16;

    size_t FHash = 0;
    QByteArray FPending; // the start of the next block
};
