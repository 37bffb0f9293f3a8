// The ini reader on arbitrary bytes. Text that is not strictly UTF-8 gives an
// empty configuration; every section and key the text seems to name is looked
// up, and its integer reading is checked against a plain reimplementation.
#include "TFuzzChecks.h"
#include "settings/UIniFile.h"

#include <cstddef>
#include <cstdint>
#include <QRegularExpression>
#include <limits>
#include <optional>

namespace {

constexpr int MaxNames = 16; // lookups per input stay few

// Strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF),
// after one optional byte-order mark.
bool IsStrictUtf8(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    for (qsizetype i = 0; i < bytes.size();) {
        const uint8_t b = uint8_t(bytes[i]);
        int more = 0;
        uint32_t code = 0;
        uint32_t least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, code = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, code = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, code = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + more >= bytes.size())
            return false;
        for (int k = 1; k <= more; ++k) {
            const uint8_t c = uint8_t(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

bool AllAsciiDigits(QStringView text, int base)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool digit = (u >= u'0' && u <= u'9')
                           || (base == 16 && ((u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')));
        if (!digit)
            return false;
    }
    return !text.isEmpty();
}

// Sign, then "$", "x", "X", "0x" or "0X" for hex, then digits: decimal within
// 32 bits signed, hex as a 32-bit pattern of at most 8 significant digits.
std::optional<qint32> PlainStrToInt(QStringView text)
{
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text = text.sliced(1);
    int base = 10;
    for (const QStringView prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
        if (text.startsWith(prefix)) {
            base = 16;
            text = text.sliced(prefix.size());
            break;
        }
    }
    if (!AllAsciiDigits(text, base))
        return std::nullopt;
    while (text.size() > 1 && text.startsWith(u'0'))
        text = text.sliced(1);
    if (base == 16) {
        if (text.size() > 8)
            return std::nullopt;
        const quint32 pattern = text.toUInt(nullptr, 16);
        return qint32(negative ? 0u - pattern : pattern);
    }
    if (text.size() > 10)
        return std::nullopt;
    const qint64 value = negative ? -text.toLongLong() : text.toLongLong();
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

// Section and key names the text seems to hold, as written (letter case and
// surrounding space kept, so that the reader must trim and fold them).
void CollectNames(const QString& text, QStringList& sections, QStringList& keys)
{
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && sections.size() < MaxNames)
            sections << trimmed.mid(1, trimmed.size() - 2);
        else if (line.contains(u'=') && keys.size() < MaxNames)
            keys << line.section(u'=', 0, 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const TIniFile ini(bytes);
    const bool valid = IsStrictUtf8(bytes);
    QStringList sections{QStringLiteral("Target0")};
    QStringList keys{QStringLiteral("Folder")};
    CollectNames(QString::fromUtf8(bytes), sections, keys);
    // Values are trimmed of everything up to U+0020, so none starts with U+0001.
    const QString missing = QStringLiteral("\x01missing");
    for (const QString& section : sections) {
        for (const QString& key : keys) {
            const QString value = ini.ReadString(section, key, missing);
            Require(valid || value == missing, "text that is not UTF-8 gives no values", section + u'/' + key);
            const std::optional<qint32> expected =
                value == missing ? std::nullopt : PlainStrToInt(value);
            const qint32 a = ini.ReadInteger(section, key, 1);
            const qint32 b = ini.ReadInteger(section, key, 2);
            Require(expected ? a == *expected && b == *expected : a == 1 && b == 2, "an integer reads as written",
                    value + QStringLiteral(" -> %1/%2").arg(a).arg(b));
        }
    }
    const QString whole = QString::fromUtf8(bytes);
    Require(IniStrToInt(whole) == PlainStrToInt(whole), "any text reads as integer as written", whole);
    return 0;
}
