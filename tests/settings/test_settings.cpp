/*
 * Tests how target settings are read from an INI file: ReadTargetSettings turns a file's bytes
 * into a TTargetSettings, IniStrToInt parses the integer forms that numeric keys accept, and a
 * file that exists but cannot be read raises an error carrying the path and the reason. Each
 * readKey row writes its bytes into a fresh temporary folder, reads them back and compares one
 * field as text through FieldText, so one table covers text and number keys alike. Other slots
 * check the defaults for a missing file, a file with every key, and the size limit from both
 * sides.
 */
#include "data/ULingridError.h"
#include "settings/UIniFile.h"
#include "settings/UTargetSettings.h"

#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// The field that a Lingrid.ini key fills, as text.
QString FieldText(const TTargetSettings& s, const QString& key)
{
    // Numbers become decimal text so every key compares against a string column; the assert
    // catches a data row naming a key that has no field.
    const QHash<QString, QString> fields = {
        {"GlobalizedFileName", s.GlobalizedFileName},
        {"ReadOnlyColor", QString::number(s.ReadOnlyColor)},
        {"ReadOnlyTextColor", QString::number(s.ReadOnlyTextColor)},
        {"IDColWidth", QString::number(s.IDColWidth)},
        {"TranslateFromColWidth", QString::number(s.TranslateFromColWidth)},
        {"TranslateToColWidth", QString::number(s.TranslateToColWidth)},
        {"DisplayName", s.DisplayName},
        {"Folder", s.Folder},
        {"Extension", s.Extension},
        {"HelpFile", s.HelpFile},
    };
    Q_ASSERT(fields.contains(key));
    return fields.value(key);
}

// Writes under the same name in the given folder, truncating, and aborts the whole run on a short
// write, so a broken fixture cannot pass as a reading result.
QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes)
{
    const QString path = dir.filePath(QStringLiteral("Lingrid.ini"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture");
    return path;
}

QByteArray Utf16Le(const QString& text)
{
    // Starts with the little-endian byte order mark, then each UTF-16 unit as low byte followed by
    // high byte.
    QByteArray bytes("\xFF\xFE");
    for (QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

// Settings naming the display name, padded with a comment to size bytes.
QByteArray SettingsOfSize(qsizetype size)
{
    // The header and the ';' that opens the padding comment take 28 bytes, so size must be at
    // least that; for size 100 the result is those 28 bytes and 72 'x'.
    QByteArray bytes("[Target0]\nDisplayName=Orvo\n;");
    bytes.append(size - bytes.size(), 'x');
    return bytes;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void readKey_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        const QByteArray ok = "[Target0]\nGlobalizedFileName=Master.xml\n";
        QTest::newRow("plain") << ok << "GlobalizedFileName" << "Master.xml";
        // Section and key names match whatever their letter case, and blanks and tabs around names
        // and values are dropped.
        QTest::newRow("other letter case") << QByteArray("[target0]\nglobalizedfilename=Master.xml")
                                           << "GlobalizedFileName" << "Master.xml";
        QTest::newRow("blanks and tabs") << QByteArray(" [ Target0 ]\t\n \tIDColWidth \t= \t200\t\n")
                                         << "IDColWidth" << "200";
        // Control characters at the ends are trimmed like blanks, but U+00A0 is kept, so "\x01
        // A\xC2\xA0\x1F" reads as "A" followed by a no-break space.
        QTest::newRow("control chars trimmed, no-break space kept")
            << QByteArray("[Target0]\nDisplayName=\x01 A\xC2\xA0\x1F\n") << "DisplayName" << "A\u00A0";
        QTest::newRow("hex width") << QByteArray("[Target0]\nIDColWidth=0x100") << "IDColWidth" << "256";
        // A width that does not fully parse falls back to the default 180 instead of its leading
        // number, as an empty one does.
        QTest::newRow("width with unit") << QByteArray("[Target0]\nIDColWidth=200px") << "IDColWidth" << "180";
        QTest::newRow("empty width") << QByteArray("[Target0]\nIDColWidth=") << "IDColWidth" << "180";
        // Colours take the integer forms: $FFFFFFFF is the bit pattern of -1, and a colour name
        // does not parse, leaving the default 15780518 that missingFileGivesDefaults pins.
        QTest::newRow("pure red") << QByteArray("[Target0]\nReadOnlyColor=$000000FF") << "ReadOnlyColor" << "255";
        QTest::newRow("all bits") << QByteArray("[Target0]\nReadOnlyColor=$FFFFFFFF") << "ReadOnlyColor" << "-1";
        QTest::newRow("colour name") << QByteArray("[Target0]\nReadOnlyColor=clRed") << "ReadOnlyColor"
                                     << "15780518";
        // Values are taken raw after the first '=': quotes, further '=' signs and ';' stay part of
        // them.
        QTest::newRow("quotes kept") << QByteArray("[Target0]\nFolder=\"{app}\\Lang\"") << "Folder"
                                     << "\"{app}\\Lang\"";
        QTest::newRow("value keeps = and ;") << QByteArray("[Target0]\nHelpFile = a=b ; c") << "HelpFile"
                                             << "a=b ; c";
        QTest::newRow("empty text value") << QByteArray("[Target0]\nExtension=\nExtension=") << "Extension" << "";
        // A later section of the same name replaces the earlier one whole: its keys win, and keys
        // found only in the earlier one are gone; within one section the last duplicate key wins.
        QTest::newRow("second Target0 wins")
            << QByteArray("[Target0]\nDisplayName=A\n[Other]\n[TARGET0]\nDisplayName=B\n") << "DisplayName" << "B";
        QTest::newRow("key only in first Target0")
            << QByteArray("[Target0]\nFolder=F\n[Target0]\nDisplayName=B\n") << "Folder" << "";
        QTest::newRow("duplicate key") << QByteArray("[Target0]\nExtension=.a\nextension=.b\n") << "Extension"
                                       << ".b";
        QTest::newRow("other section") << QByteArray("[Other]\nDisplayName=A\n") << "DisplayName" << "";
        QTest::newRow("before first header") << QByteArray("DisplayName=A\n[Target0]\n") << "DisplayName" << "";
        QTest::newRow("line without =") << QByteArray("[Target0]\nDisplayName\n") << "DisplayName" << "";
        // Only ';' starts a comment; a '#' line is just a line without a known key.
        QTest::newRow("comment") << QByteArray("[Target0]\n ; GlobalizedFileName=x.xml\n") << "GlobalizedFileName"
                                 << "";
        QTest::newRow("hash is no comment")
            << QByteArray("[Target0]\n# GlobalizedFileName=x.xml\n") << "GlobalizedFileName" << "";
        // A header line with text after the closing bracket is no header, so the lines below it
        // stay in the section before: under [Other] the key is not found, under a real [Target0]
        // it is.
        QTest::newRow("header with trailing text stays in previous section")
            << QByteArray("[Other]\n[Target0] ; main target\nDisplayName=A\n") << "DisplayName" << "";
        QTest::newRow("header with trailing text after a real one")
            << QByteArray("[Target0]\n[Target0] ; main target\nDisplayName=A\n") << "DisplayName" << "A";
        QTest::newRow("CR line ends") << QByteArray("[Target0]\rDisplayName=A\rFolder=B\r") << "Folder" << "B";
        QTest::newRow("CR LF line ends") << QByteArray("[Target0]\r\n\r\nFolder=B\r\n") << "Folder" << "B";
        // The explicit length 35 keeps the embedded NUL, where the char-pointer constructor would
        // stop; the reader ends the text at the NUL, so DisplayName is "A" and Folder is never
        // seen.
        QTest::newRow("NUL ends the text")
            << QByteArray("[Target0]\nDisplayName=A\0B\nFolder=F\n", 35) << "DisplayName" << "A";
        QTest::newRow("nothing after NUL")
            << QByteArray("[Target0]\nDisplayName=A\0B\nFolder=F\n", 35) << "Folder" << "";
        // A UTF-8 byte order mark is skipped.
        QTest::newRow("BOM") << "\xEF\xBB\xBF" + ok << "GlobalizedFileName" << "Master.xml";
        QTest::newRow("UTF-8 text") << QByteArray("[Target0]\nDisplayName=Caf\xC3\xA9 \xF0\x9F\x98\x80")
                                    << "DisplayName" << "Caf\u00E9 \U0001F600";
        // Any invalid UTF-8 makes the whole file empty.
        QTest::newRow("UTF-16") << Utf16Le(QString::fromLatin1(ok)) << "GlobalizedFileName" << "";
        QTest::newRow("single-byte accent") << ok + "DisplayName=Caf\xE9\n" << "GlobalizedFileName" << "";
        // Bytes after the NUL are still checked, so an invalid byte there empties the file too.
        QTest::newRow("invalid after NUL") << ok + QByteArray("\0\xFF", 2) << "GlobalizedFileName" << "";
        QTest::newRow("cut-off sequence at end") << ok + "\xC3" << "GlobalizedFileName" << "";
        // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are refused as strictly
        // as a cut-off sequence.
        QTest::newRow("overlong") << ok + "\xC0\x80" << "GlobalizedFileName" << "";
        QTest::newRow("surrogate") << ok + "\xED\xA0\x80" << "GlobalizedFileName" << "";
        QTest::newRow("beyond U+10FFFF") << ok + "\xF4\x90\x80\x80" << "GlobalizedFileName" << "";
    }
    void readKey()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QCOMPARE(FieldText(ReadTargetSettings(WriteFile(dir, content)), key), expected);
    }

    void integerForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("decimal") << "200" << true << 200;
        QTest::newRow("plus") << "+7" << true << 7;
        QTest::newRow("minus") << "-5" << true << -5;
        // Leading zeros do not count against the range; the limits are those of a signed 32-bit
        // integer, and one past either end gives no value.
        QTest::newRow("leading zeros") << "000000000002147483647" << true << 2147483647;
        // Written as -2147483647 - 1 because the literal 2147483648 does not fit an int before the
        // minus is applied.
        QTest::newRow("lowest") << "-2147483648" << true << int(-2147483647 - 1);
        QTest::newRow("above range") << "2147483648" << false << 0;
        QTest::newRow("below range") << "-2147483649" << false << 0;
        QTest::newRow("far above range") << "99999999999999999999999" << false << 0;
        // Hex takes the prefix $, x, X, 0x or 0X, with an optional sign before the prefix, never
        // after it.
        QTest::newRow("dollar") << "$100" << true << 256;
        QTest::newRow("x") << "x1f" << true << 31;
        QTest::newRow("X") << "X1F" << true << 31;
        QTest::newRow("0x") << "0x100" << true << 256;
        QTest::newRow("0X") << "0XaBc" << true << 0xABC;
        QTest::newRow("signed hex") << "-$10" << true << -16;
        QTest::newRow("plus hex") << "+0x10" << true << 16;
        // Hex digits are read as a 32-bit pattern, then signed: $80000000 is the lowest int, and
        // -$FFFFFFFF negates -1 to 1; leading zeros are free, but a ninth significant digit is out
        // of range.
        QTest::newRow("hex pattern") << "$80000000" << true << int(-2147483647 - 1);
        QTest::newRow("negated all bits") << "-$FFFFFFFF" << true << 1;
        QTest::newRow("hex leading zeros") << "$0000000000FF" << true << 255;
        QTest::newRow("nine hex digits") << "$100000000" << false << 0;
        // Anything beyond one sign, one prefix and ASCII digits of the chosen base gives no value:
        // blanks, units, decimal points, a zero before the 0x prefix, or digits from other
        // scripts.
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign only") << "-" << false << 0;
        QTest::newRow("prefix only") << "$" << false << 0;
        QTest::newRow("0x only") << "0x" << false << 0;
        QTest::newRow("sign after prefix") << "$-1" << false << 0;
        QTest::newRow("two signs") << "--1" << false << 0;
        QTest::newRow("blank after sign") << "- 5" << false << 0;
        QTest::newRow("unit") << "200px" << false << 0;
        QTest::newRow("decimal point") << "1.5" << false << 0;
        QTest::newRow("hex digit in decimal") << "1f" << false << 0;
        QTest::newRow("inner zero x") << "00x10" << false << 0;
        QTest::newRow("non-ASCII digit") << "\u0663" << false << 0;
        QTest::newRow("full-width digit") << "\uFF11" << false << 0;
    }
    void integerForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        // The value is compared only when one was expected.
        const std::optional<qint32> result = IniStrToInt(text);
        QCOMPARE(result.has_value(), valid);
        if (valid)
            QCOMPARE(*result, value);
    }

    void missingFileGivesDefaults()
    {
        QTemporaryDir dir;
        // Every field read from a missing file equals the one in a default-built TTargetSettings;
        // the comparisons below pin what those defaults are.
        const TTargetSettings s = ReadTargetSettings(dir.filePath(QStringLiteral("Lingrid.ini")));
        const TTargetSettings defaults;
        for (const char* key : {"GlobalizedFileName", "ReadOnlyColor", "ReadOnlyTextColor", "IDColWidth",
                                "TranslateFromColWidth", "TranslateToColWidth", "DisplayName", "Folder",
                                "Extension", "HelpFile"})
            QCOMPARE(FieldText(s, key), FieldText(defaults, key));
        QCOMPARE(defaults.ReadOnlyColor, 15780518);
        QCOMPARE(defaults.IDColWidth, 180);
        QCOMPARE(defaults.TranslateFromColWidth, 260);
        QCOMPARE(defaults.TranslateToColWidth, 300);
        // With an empty display name the title ends in the separator with nothing after it.
        QCOMPARE(WindowTitle(s.DisplayName), QStringLiteral("Lingrid v. 0.1.0.1 - "));
    }

    void fullFile()
    {
        QTemporaryDir dir;
        // CR LF line ends and a leading comment line; negative and zero widths are kept as written
        // rather than replaced by defaults, and placeholders in paths stay unexpanded.
        const TTargetSettings s = ReadTargetSettings(WriteFile(dir,
            "; Lingrid settings\r\n"
            "[Target0]\r\n"
            "GlobalizedFileName=Master.xml\r\n"
            "ReadOnlyColor=$00E0E0E0\r\n"
            "ReadOnlyTextColor=255\r\n"
            "IDColWidth=120\r\n"
            "TranslateFromColWidth=-1\r\n"
            "TranslateToColWidth=0\r\n"
            "DisplayName=Orvo\r\n"
            "Folder={appdata}\\Orvo\\Lang\r\n"
            "Extension=.lng\r\n"
            "HelpFile={app}\\Help.rtf\r\n"));
        QCOMPARE(s.GlobalizedFileName, QStringLiteral("Master.xml"));
        // $00E0E0E0 is read as hex, giving 0xE0E0E0.
        QCOMPARE(s.ReadOnlyColor, 0xE0E0E0);
        QCOMPARE(s.ReadOnlyTextColor, 255);
        QCOMPARE(s.IDColWidth, 120);
        QCOMPARE(s.TranslateFromColWidth, -1);
        QCOMPARE(s.TranslateToColWidth, 0);
        QCOMPARE(s.DisplayName, QStringLiteral("Orvo"));
        QCOMPARE(s.Folder, QStringLiteral("{appdata}\\Orvo\\Lang"));
        QCOMPARE(s.Extension, QStringLiteral(".lng"));
        QCOMPARE(s.HelpFile, QStringLiteral("{app}\\Help.rtf"));
        QCOMPARE(WindowTitle(s.DisplayName), QStringLiteral("Lingrid v. 0.1.0.1 - Orvo"));
    }

    void fileOfTheLargestSizeIsRead()
    {
        QTemporaryDir dir;
        // A file of exactly MaxFileBytes is accepted; unreadableFile shows that one byte more is
        // refused.
        const TTargetSettings s = ReadTargetSettings(WriteFile(dir, SettingsOfSize(TIniFile::MaxFileBytes)));
        QCOMPARE(s.DisplayName, QStringLiteral("Orvo"));
    }

    // A file that is there but cannot be read is an error naming the file and the reason.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Each reason is matched as part of the message; the texts are the system's descriptions
        // of those errors.
        QTest::newRow("directory") << "directory" << "Is a directory";
        QTest::newRow("read error") << "read error" << "Input/output error";
        QTest::newRow("no permission") << "no permission" << "Permission denied";
        const QString tooLarge = QStringLiteral("It is larger than 1 MiB");
        QTest::newRow("one byte too large") << "too large" << tooLarge;
        // /dev/zero reports no size yet never ends, so the limit has to hold for the bytes
        // actually read.
        QTest::newRow("endless device") << "/dev/zero" << tooLarge;
    }
    void unreadableFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("Lingrid.ini"));
        if (kind == QLatin1String("directory")) {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == QLatin1String("read error")) {
            path = QStringLiteral("/proc/self/mem"); // opens, but reading at offset 0 fails
        } else if (kind.startsWith(u'/')) {
            path = kind;
        } else if (kind == QLatin1String("too large")) {
            WriteFile(dir, SettingsOfSize(TIniFile::MaxFileBytes + 1));
        } else {
            // The root user is not held back by permission bits, so no error would come.
            if (::geteuid() == 0)
                QSKIP("root reads every file");
            WriteFile(dir, "[Target0]\n");
            // Clearing every permission bit leaves the file present but unopenable.
            QVERIFY(QFile::setPermissions(path, {}));
        }
        try {
            ReadTargetSettings(path);
            QFAIL("no error raised");
        } catch (const ELingridError& e) {
            // The path must appear inside double quotes in the message, along with the reason.
            QVERIFY2(e.Message().contains(u'"' + path + u'"'), qPrintable(e.Message()));
            QVERIFY2(e.Message().contains(reason), qPrintable(e.Message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
