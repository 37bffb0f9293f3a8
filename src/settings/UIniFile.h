#pragma once

#include "data/ULeakRegistry.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <optional>

// An ini text held in memory for reading; it is never written back.
//
// The text is UTF-8 (a leading byte-order mark is skipped); a single invalid
// byte sequence anywhere makes the whole text an empty configuration. Lines end
// at CR, LF or CR LF, a NUL ends the text, and every line is trimmed of all
// characters up to U+0020. Lines starting with ";" are comments, a trimmed line
// "[...]" opens a section, other lines are key=value split at the first "=".
// Sections and keys match without letter case; the last section of a name and
// the last occurrence of a key win.
class TIniFile : private TTracked<TIniFile> {
public:
    static constexpr const char* LeakKind = "TIniFile";

    // An empty configuration.
    TIniFile() = default;
    // The configuration that the bytes of an ini file give.
    explicit TIniFile(const QByteArray& bytes);

    // Far more than any real settings file; a bound on what a device or pipe may feed.
    static constexpr qsizetype MaxFileBytes = 1 << 20;

    // Reads the whole file. A missing file gives an empty configuration; a file
    // that exists but cannot be opened or read, or holds more than MaxFileBytes,
    // throws ELingridError.
    static TIniFile FromFile(const QString& path);

    // The value of the key, or defaultValue when the section or key is absent.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // The value of the key as an integer (IniStrToInt), or defaultValue when the
    // key is absent or its value is no valid integer.
    qint32 ReadInteger(const QString& section, const QString& key, qint32 defaultValue) const;

private:
    std::optional<QString> Lookup(const QString& section, const QString& key) const;

    // Upper-cased section name -> upper-cased key -> value.
    QHash<QString, QHash<QString, QString>> FSections;
};

// An ini integer: an optional "+" or "-", then decimal digits within the signed
// 32-bit range, or a hex prefix ("$", "x", "X", "0x", "0X") and at most 8
// significant hex digits read as a signed 32-bit pattern (a "-" negates it).
// Anything else, the empty text included, gives no value.
std::optional<qint32> IniStrToInt(QStringView text);
