/*
 * Keeps a sliding window of the bytes read so far, so the line a parse error points at can be
 * quoted without reading the file again. Append notes the first four bytes to tell whether code
 * units are two bytes wide (UTF-16). Forget drops bytes before an offset but saves, in FHead, up
 * to 256 bytes from the start of the line they lie in. LineAt finds the last line break before an
 * offset, decodes up to 256 bytes from the start of that line, cuts the text at the next break and
 * returns its first 40 code points.
 */
#include "data/UErrorLine.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Enough bytes for 40 characters in any encoding the parser reads, with a
// byte-order mark before them.
constexpr qsizetype HeadBytes = 256;
// Forty characters of up to four UTF-8 bytes each make 160 bytes, which is well within 256 even
// with a byte-order mark.
constexpr int QuotedCharacters = 40;

std::optional<QStringConverter::Encoding> EncodingOfFirstBytes(const std::string& bytes)
{
    // The expected first character '<' helps tell UTF-16 or UTF-32 without a byte-order mark. With
    // no match the result is empty, and LineAt then falls back on the declared encoding.
    return QStringConverter::encodingForData(QByteArrayView(bytes.data(), qsizetype(bytes.size())), u'<');
}

// The first `count` characters (code points) of text.
QString FirstCharacters(QStringView text, int count)
{
    qsizetype i = 0;
    for (int n = 0; n < count && i < text.size(); ++n)
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    return text.left(i).toString();
}

} // namespace

void TErrorLine::Append(const char* data, qsizetype size)
{
    if (FFirstBytes.size() < 4) {
        // The encoding is judged again on each call until four bytes are in, so that appends of
        // single bytes still end with the right unit.
        FFirstBytes.append(data, size_t(std::min<qsizetype>(size, qsizetype(4 - FFirstBytes.size()))));
        const auto encoding = EncodingOfFirstBytes(FFirstBytes);
        FUnit = (encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE) ? 2 : 1;
        FBigEndian = encoding == QStringConverter::Utf16BE;
    }
    FBytes.append(data, size_t(size));
}

bool TErrorLine::IsBreakAt(qsizetype index) const
{
    const auto isBreak = [](char c) { return c == '\n' || c == '\r'; };
    if (FUnit == 1)
        return isBreak(FBytes[size_t(index)]);
    // A UTF-16 unit cut off by the end of the bytes is not yet a break.
    if (index + 1 >= qsizetype(FBytes.size()))
        return false;
    const char low = FBigEndian ? FBytes[size_t(index) + 1] : FBytes[size_t(index)];
    const char high = FBigEndian ? FBytes[size_t(index)] : FBytes[size_t(index) + 1];
    // Only a unit whose high byte is zero is CR or LF, so a character such as U+0A0D is not taken
    // for a break.
    return high == 0 && isBreak(low);
}

qsizetype TErrorLine::LastBreakBefore(qsizetype index) const
{
    if (FUnit == 1) {
        // A line of a compact file can be the whole file: search fast.
        const void* lf = memrchr(FBytes.data(), '\n', size_t(index));
        const void* cr = memrchr(FBytes.data(), '\r', size_t(index));
        const char* last = std::max(static_cast<const char*>(lf), static_cast<const char*>(cr));
        return last ? last - FBytes.data() : -1;
    }
    qsizetype i = index - FUnit;
    // Aligns i to a unit boundary in file offsets: with FStart 3, index 4 and a unit of 2, i
    // becomes 2, then 1, which is file offset 4.
    i -= (FStart + i) % FUnit;
    for (; i >= 0; i -= FUnit)
        if (IsBreakAt(i))
            return i;
    return -1;
}

void TErrorLine::Forget(qint64 offset)
{
    // Bytes before FStart are already gone.
    if (offset <= FStart)
        return;
    const qsizetype index = qsizetype(std::min<qint64>(offset - FStart, qint64(FBytes.size())));
    const qsizetype lineBreak = LastBreakBefore(index);
    if (lineBreak >= 0) {
        const qsizetype lineStart = lineBreak + FUnit;
        // A line starts inside the dropped bytes, so the head starts again there, holding at most
        // 256 bytes and nothing past index.
        FHeadStart = FStart + lineStart;
        FHead.assign(FBytes, size_t(lineStart), size_t(std::min(HeadBytes, index - lineStart)));
    } else if (qsizetype(FHead.size()) < HeadBytes) {
        // With no break, the dropped bytes continue the saved line, so the head grows until it
        // reaches 256 bytes.
        FHead.append(FBytes, 0, size_t(std::min(index, HeadBytes - qsizetype(FHead.size()))));
    }
    FBytes.erase(0, size_t(index));
    FStart += index;
}

QString TErrorLine::LineAt(qint64 offset, const QByteArray& declaredEncoding) const
{
    if (offset < FStart)
        return {};
    const qsizetype index = qsizetype(std::min<qint64>(offset - FStart, qint64(FBytes.size())));
    const qsizetype lineBreak = LastBreakBefore(index);
    std::string line;
    qint64 lineStart = 0;
    if (lineBreak >= 0) {
        line = FBytes.substr(size_t(lineBreak + FUnit), size_t(HeadBytes));
        lineStart = FStart + lineBreak + FUnit;
    } else {
        // A head shorter than its limit reaches up to FBytes.
        line = FHead + FBytes.substr(0, size_t(HeadBytes) - std::min(FHead.size(), size_t(HeadBytes)));
        lineStart = FHeadStart;
    }

    // Without a recognised mark or pattern, ISO-8859-1 and US-ASCII (in any letter case) decode as
    // Latin-1; every other declared encoding decodes as UTF-8.
    auto encoding = EncodingOfFirstBytes(FFirstBytes);
    if (!encoding) {
        const QByteArray declared = declaredEncoding.toUpper();
        encoding = (declared == "ISO-8859-1" || declared == "US-ASCII") ? QStringConverter::Latin1
                                                                          : QStringConverter::Utf8;
    }
    // Only the file's own byte-order mark is skipped; a later U+FEFF is text.
    QStringDecoder decode(*encoding, lineStart == 0 ? QStringConverter::Flag::Default
                                                    : QStringConverter::Flag::ConvertInitialBom);
    const QString text = decode(QByteArrayView(line.data(), qsizetype(line.size())));
    qsizetype end = 0;
    // The 256 bytes may run past the end of the line, so the text is cut at the first CR or LF.
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    return FirstCharacters(QStringView(text).left(end), QuotedCharacters);
}
