#include "exchange/UCharset.h"

#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <iconv.h>

namespace {

const iconv_t NoConverter = iconv_t(-1);

// Converts to UTF-16 in the byte order of this machine, so that the output is
// a QString's own units.
constexpr const char* Utf16Here = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";

// A name iconv takes as it is: a suffix such as "//IGNORE" would make it drop
// bytes it cannot convert, which a file must not be able to ask for.
bool IsPlainName(const QByteArray& name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               QByteArrayView("-_.:+()").contains(c);
    });
}

} // namespace

TCharsetDecoder::TCharsetDecoder(const QByteArray& name)
    : FConverter(IsPlainName(name) ? iconv_open(Utf16Here, name.constData()) : NoConverter)
{
}

TCharsetDecoder::~TCharsetDecoder()
{
    if (Valid())
        iconv_close(iconv_t(FConverter));
}

bool TCharsetDecoder::Valid() const
{
    return iconv_t(FConverter) != NoConverter;
}

std::optional<QString> TCharsetDecoder::Decode(QByteArrayView bytes, qsizetype* badOffset) const
{
    const iconv_t converter = iconv_t(FConverter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // A byte makes at most one character, and a character at most two units;
    // a shift sequence at the end may add one more.
    QString text(2 * bytes.size() + 2, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(text.data());
    size_t outLeft = size_t(text.size()) * 2;
    const bool ok = iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1) &&
                    iconv(converter, nullptr, nullptr, &out, &outLeft) != size_t(-1);
    if (!ok) {
        if (badOffset)
            *badOffset = in - bytes.data();
        return std::nullopt;
    }
    text.truncate(qsizetype(size_t(text.size()) - outLeft / 2));
    return text;
}

int TCharsetDecoder::DecodeCharacter(QByteArrayView bytes) const
{
    const iconv_t converter = iconv_t(FConverter);
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    char16_t units[4];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    if (iconv(converter, &in, &inLeft, &out, &outLeft) == size_t(-1))
        return errno == EINVAL ? Incomplete : Invalid;
    const size_t produced = (sizeof units - outLeft) / 2;
    if (produced == 1 && !QChar::isSurrogate(units[0]))
        return units[0];
    if (produced == 2 && QChar::isHighSurrogate(units[0]) && QChar::isLowSurrogate(units[1]))
        return int(QChar::surrogateToUcs4(units[0], units[1]));
    return Invalid;
}

qsizetype LineAt(QByteArrayView bytes, qsizetype offset)
{
    return 1 + std::count(bytes.begin(), bytes.begin() + std::min(offset, bytes.size()), '\n');
}
