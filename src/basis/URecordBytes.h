#pragma once

#include "data/ULingridError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>
#include <cstring>

// The numbers and texts of the record of reference texts. Fixed-size numbers
// are in the writer's byte order (the record's head says which); counts and
// lengths are variable: seven bits a byte, low bits first, the top bit set
// while more follow.
class TRecordWriter {
public:
    template <typename T> void Fixed(T n) { FBytes.append(reinterpret_cast<const char*>(&n), sizeof n); }
    template <typename T> void FixedAt(qsizetype at, T n) { std::memcpy(FBytes.data() + at, &n, sizeof n); }
    void Variable(quint64 n)
    {
        for (; n >= 0x80; n >>= 7)
            FBytes.append(char(n | 0x80));
        FBytes.append(char(n));
    }
    void Utf8(QStringView text)
    {
        const QByteArray bytes = text.toUtf8();
        Variable(quint64(bytes.size()));
        FBytes.append(bytes);
    }
    void Append(QByteArrayView bytes) { FBytes.append(bytes); }
    qsizetype Size() const { return FBytes.size(); }
    QByteArray Take() { return std::move(FBytes); }

private:
    QByteArray FBytes;
};

// Reads what TRecordWriter wrote; throws ELingridError when the bytes end
// before what they announce.
class TRecordReader {
public:
    explicit TRecordReader(QByteArrayView bytes) : FBytes(bytes) {}

    bool Skips(QByteArrayView mark)
    {
        if (!FBytes.sliced(FAt).startsWith(mark))
            return false;
        FAt += mark.size();
        return true;
    }
    template <typename T> T Fixed()
    {
        Need(sizeof(T));
        T n;
        std::memcpy(&n, FBytes.data() + FAt, sizeof n);
        FAt += sizeof n;
        return n;
    }
    quint64 Variable()
    {
        quint64 n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 byte = Fixed<quint8>();
            n |= quint64(byte & 0x7F) << shift;
            if (byte < 0x80)
                return n;
        }
        throw ELingridError(QStringLiteral("it holds a number too large"));
    }
    QByteArrayView Bytes(quint64 size)
    {
        Need(size);
        const QByteArrayView bytes = FBytes.sliced(FAt, qsizetype(size));
        FAt += qsizetype(size);
        return bytes;
    }
    QByteArrayView Utf8() { return Bytes(Variable()); }
    // A count of n items of at least `size` bytes each, when so many can be left.
    quint64 Count(quint64 n, qsizetype size)
    {
        if (n > quint64(FBytes.size() - FAt) / quint64(size))
            throw ELingridError(QStringLiteral("it ends too soon"));
        return n;
    }
    qsizetype At() const { return FAt; }
    bool AtEnd() const { return FAt == FBytes.size(); }

private:
    void Need(quint64 size) const
    {
        if (size > quint64(FBytes.size() - FAt))
            throw ELingridError(QStringLiteral("it ends too soon"));
    }

    QByteArrayView FBytes;
    qsizetype FAt = 0;
};
