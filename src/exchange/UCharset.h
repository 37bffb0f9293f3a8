#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// Text in a named character encoding, decoded through iconv, which knows
// every encoding of the system and its aliases ("utf8", "US-ASCII",
// "ISO_8859-1", "windows-1252", ...). Decoding never replaces a byte it
// cannot read: such input is refused.
class TCharsetDecoder {
public:
    // A decoder for the encoding name; Valid() tells whether there is one.
    explicit TCharsetDecoder(const QByteArray& name);
    ~TCharsetDecoder();
    TCharsetDecoder(const TCharsetDecoder&) = delete;
    TCharsetDecoder& operator=(const TCharsetDecoder&) = delete;

    bool Valid() const;

    // bytes as text; nothing when they are not text in the encoding, with the
    // offset of the first byte that is not in badOffset.
    std::optional<QString> Decode(QByteArrayView bytes, qsizetype* badOffset = nullptr) const;

    // What the bytes make as one character: its code point, or Invalid when
    // they are none, or Incomplete when they begin a longer character.
    static constexpr int Invalid = -1;
    static constexpr int Incomplete = -2;
    int DecodeCharacter(QByteArrayView bytes) const;

private:
    void* FConverter; // an iconv_t
};

// The 1-based line of the byte at offset in bytes.
qsizetype LineAt(QByteArrayView bytes, qsizetype offset);
