// The viewer's genre list (as UTF-8) split into lines and applied to the
// section "Genre", checked against a plain reimplementation of the rules.
#include "TFuzzChecks.h"
#include "data/UGenreList.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int GenreFirst = 16;
constexpr int GenreLast = 179;

// Every line break made LF, then split; the piece after a final break is empty
// and is no line.
QStringList PlainSplit(QString text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text.truncate(nul);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString GenreName(int n)
{
    return QString::number(n);
}

// The line without control characters (U+0000 to U+001F, U+007F to U+009F),
// unpaired surrogates, U+FFFE and U+FFFF.
QString PlainClean(const QString& line)
{
    QString name;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = line[i].unicode();
        const bool pair = QChar::isHighSurrogate(c) && i + 1 < line.size() && line[i + 1].isLowSurrogate();
        if (pair) {
            name += line.mid(i++, 2);
            continue;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            continue;
        name += QChar(c);
    }
    return name;
}

// Applies the lines over a table that holds "kept" for every even genre number:
// with overwriteAll every used line replaces it, without only odd numbers take
// their line, cleaned. An unused number keeps what it had; an empty line removes.
void CheckApply(const QStringList& lines, bool overwriteAll)
{
    TStrStrings table;
    for (int n = GenreFirst; n <= GenreLast; n += 2)
        table.SetValue(GenreSection, GenreName(n), QStringLiteral("kept"));
    ApplyGenreLines(table, lines, GenreFirst, GenreLast, overwriteAll);
    for (int n = 0; n <= GenreLast + 2; ++n) {
        const bool before = n >= GenreFirst && n <= GenreLast && n % 2 == 0;
        const bool used = n >= GenreFirst && n <= GenreLast && n < lines.size() - 1 && (overwriteAll || !before);
        const QString expected = used ? PlainClean(lines[n]) : before ? QStringLiteral("kept") : QString();
        Require(table.GetValue(GenreSection, GenreName(n)) == expected, "a genre entry holds its line",
                QStringLiteral("genre %1 overwriteAll %2").arg(n).arg(overwriteAll));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = SplitGenreLines(text);
    Require(lines == PlainSplit(text), "the split matches the plain one", lines.join(u'|'));
    for (const bool overwriteAll : {false, true})
        CheckApply(lines, overwriteAll);
    return 0;
}
