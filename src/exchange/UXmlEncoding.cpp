/*
 * Lets expat read any encoding that the charset decoder can open, by building a map of every byte
 * value when expat reports an encoding it does not know. OnUnknownEncoding decodes each byte on
 * its own. A byte that decodes goes straight into expat's map. For a byte that only starts a
 * character, CharacterLength finds the character's byte length, which is stored negated in the map
 * and also in the TEncoding's Lengths. Expat then calls Convert for each multi-byte sequence,
 * which reads the length back from that table, and calls Release to free the TEncoding it was
 * handed.
 */
#include "exchange/UXmlEncoding.h"

#include "exchange/UCharset.h"

#include <expat.h>
#include <QByteArray>
#include <memory>
#include <vector>

namespace {

// How many incomplete beginnings of a character are followed one byte further
// while finding how long the characters of a first byte are.
constexpr size_t ProbedPrefixes = 64;

struct TEncoding {
    explicit TEncoding(const char* name) : Decoder(QByteArray(name)) {}
    TCharsetDecoder Decoder;
    int Lengths[256] = {};
};

// The length of the characters that start with lead, or 0 when none does:
// the fewest bytes that make a character with it.
int CharacterLength(const TCharsetDecoder& decoder, unsigned char lead)
{
    // Each round appends each of the 256 byte values to every kept prefix. A round that decodes
    // any of them gives that round's length.
    std::vector<QByteArray> prefixes{QByteArray(1, char(lead))};
    for (int length = 2; length <= 4; ++length) {
        std::vector<QByteArray> longer;
        for (const QByteArray& prefix : prefixes) {
            for (int next = 0; next < 256; ++next) {
                const QByteArray bytes = prefix + char(next);
                const int code = decoder.DecodeCharacter(bytes);
                if (code >= 0)
                    return length;
                // Only prefixes that are still incomplete go on to the next round. Capping them at
                // ProbedPrefixes keeps a round to at most 64 × 256 decodes.
                if (code == TCharsetDecoder::Incomplete && longer.size() < ProbedPrefixes)
                    longer.push_back(bytes);
            }
        }
        prefixes = std::move(longer);
    }
    // Nothing decoded within four bytes, so the lead byte starts no character.
    return 0;
}

int XMLCALL Convert(void* data, const char* s)
{
    const auto* encoding = static_cast<const TEncoding*>(data);
    // The sequence is as long as the table says for its first byte. That table is the same one the
    // map gave expat.
    const int length = encoding->Lengths[static_cast<unsigned char>(s[0])];
    const int code = encoding->Decoder.DecodeCharacter(QByteArrayView(s, length));
    // A decoder failure becomes -1, which expat takes as an invalid character.
    return code >= 0 ? code : -1;
}

void XMLCALL Release(void* data)
{
    delete static_cast<TEncoding*>(data);
}

int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
{
    // The unique_ptr frees the TEncoding on the early error return. Only a successful setup hands
    // it to expat.
    auto encoding = std::make_unique<TEncoding>(name);
    if (!encoding->Decoder.Valid())
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte) {
        const char c = char(byte);
        const int code = encoding->Decoder.DecodeCharacter(QByteArrayView(&c, 1));
        if (code == TCharsetDecoder::Incomplete) {
            const int length = CharacterLength(encoding->Decoder, static_cast<unsigned char>(byte));
            encoding->Lengths[byte] = length;
            // Expat reads -2 to -4 as the byte length of a multi-byte character, and -1 as a byte
            // that never starts one.
            info->map[byte] = length > 0 ? -length : -1;
        } else {
            encoding->Lengths[byte] = 1;
            info->map[byte] = code >= 0 ? code : -1;
        }
    }
    info->convert = Convert;
    info->release = Release;
    // From here on, expat owns the TEncoding and frees it through Release.
    info->data = encoding.release();
    return XML_STATUS_OK;
}

} // namespace

void AcceptSystemEncodings(XML_ParserStruct* parser)
{
    XML_SetUnknownEncodingHandler(parser, OnUnknownEncoding, nullptr);
}
