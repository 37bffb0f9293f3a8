#include "settings/UIniFile.h"

#include "data/ULingridError.h"

#include <QFile>
#include <QLocale>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// Names match by the locale's upper-casing of both sides.
QString NameKey(QStringView name)
{
    return QLocale::system().toUpper(name.toString());
}

// Removes every character up to and including U+0020 at both ends.
QStringView TrimLow(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.sliced(begin, end - begin);
}

// The bytes as text: strict UTF-8 after an optional byte-order mark, cut at the
// first NUL; an empty text when any byte sequence is not valid UTF-8.
QString DecodeStrict(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    // Stateless: a sequence cut off at the end is an error, not a pending state.
    // ConvertInitialBom: only the one mark skipped above is dropped.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(view);
    if (decoder.hasError())
        return {};
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = 99;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

[[noreturn]] void ThrowFileError(const char* what, const QString& path, const QString& reason)
{
    throw ELingridError(QStringLiteral("Cannot %1 file \"%2\". %3").arg(QLatin1String(what), path, reason));
}

} // namespace

TIniFile::TIniFile(const QByteArray& bytes)
{
    const QString text = DecodeStrict(bytes);
    std::optional<QString> current; // lines before the first header belong nowhere
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = TrimLow(QStringView(text).sliced(pos, end - pos));
        pos = end;
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n') // CR LF is one line end
            ++pos;

        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = NameKey(TrimLow(line.sliced(1, line.size() - 2)));
            FSections[*current].clear(); // a later section of the same name replaces the earlier one
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!current || eq < 0)
            continue;
        FSections[*current].insert(NameKey(TrimLow(line.first(eq))), TrimLow(line.sliced(eq + 1)).toString());
    }
}

TIniFile TIniFile::FromFile(const QString& path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        ThrowFileError("open", path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISDIR(info.st_mode))
        ThrowFileError("open", path, QString::fromLocal8Bit(std::strerror(EISDIR)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ThrowFileError("open", path, file.errorString());
    // Up to one byte past the cap, piece by piece: a device or a pipe has no size
    // to check first, and /dev/zero would never end.
    QByteArray bytes;
    while (bytes.size() <= MaxFileBytes) {
        const QByteArray piece = file.read(MaxFileBytes + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (file.error() != QFileDevice::NoError)
        ThrowFileError("read", path, file.errorString());
    if (bytes.size() > MaxFileBytes)
        ThrowFileError("read", path, QStringLiteral("It is larger than 1 MiB, far more than a settings file holds"));
    return TIniFile(bytes);
}

std::optional<QString> TIniFile::Lookup(const QString& section, const QString& key) const
{
    const auto s = FSections.constFind(NameKey(section));
    if (s == FSections.cend())
        return std::nullopt;
    const auto k = s->constFind(NameKey(key));
    if (k == s->cend())
        return std::nullopt;
    return *k;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return Lookup(section, key).value_or(defaultValue);
}

qint32 TIniFile::ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const
{
    const std::optional<QString> text = Lookup(section, key);
    return text ? IniStrToInt(*text).value_or(defaultValue) : defaultValue;
}

std::optional<qint32> IniStrToInt(QStringView text)
{
    qsizetype i = 0;
    const bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        ++i;
    const QStringView rest = text.sliced(i);
    int base = 10;
    if (rest.startsWith(u'$') || rest.startsWith(u'x') || rest.startsWith(u'X')) {
        base = 16;
        i += 1;
    } else if (rest.startsWith(u"0x") || rest.startsWith(u"0X")) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return std::nullopt;

    quint64 value = 0;
    int significant = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        if (base == 16 && (value != 0 || digit != 0) && ++significant > 8)
            return std::nullopt;
        value = value * base + digit;
        if (value > 2147483648ULL && base == 10)
            return std::nullopt;
    }
    if (base == 16) {
        // The digits are a 32-bit pattern taken as signed; "-" negates it.
        const quint32 pattern = negative ? 0u - quint32(value) : quint32(value);
        return qint32(pattern);
    }
    if (!negative && value > 2147483647ULL)
        return std::nullopt;
    return qint32(negative ? -qint64(value) : qint64(value));
}
