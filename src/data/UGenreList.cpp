/*
 * Splits the viewer's genre list into lines, strips from each what a language file cannot carry,
 * and writes them as numbered entries of the genre section; ApplyGenreLines cleans each line
 * before storing it.
 */
#include "data/UGenreList.h"

#include "data/UStrStrings.h"

#include <algorithm>

QStringList SplitGenreLines(QStringView text)
{
    // Whatever follows the first NUL is dropped: "a\0b" gives just "a".
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        text = text.left(nul);
    QStringList lines;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        lines.append(text.mid(start, pos - start).toString());
        // Example: "a\r\nb" gives "a" and "b", while "a\n" gives only "a", since the loop ends at
        // the text's end.
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
    return lines;
}

QString CleanGenreName(QStringView line)
{
    QString name;
    name.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        // A proper surrogate pair is kept whole; a lone half is dropped.
        if (c.isHighSurrogate() && i + 1 < line.size() && line[i + 1].isLowSurrogate()) {
            name += c;
            name += line[++i];
        } else if (c.category() != QChar::Other_Control && !c.isSurrogate() && c != u'\uFFFE' && c != u'\uFFFF') {
            name += c;
        }
    }
    return name;
}

int ApplyGenreLines(TStrStrings& to, const QStringList& lines, int first, int last, bool overwriteAll)
{
    int cleaned = 0;
    // With three lines, bound is 2, so only entries 0 and 1 can be written.
    const qsizetype bound = lines.size() - 1;
    for (int n = std::max(first, 0); n <= last && n < bound; ++n) {
        const QString name = QString::number(n);
        if (!overwriteAll && !to.GetValue(GenreSection, name).isEmpty())
            continue;
        const QString text = CleanGenreName(lines[n]);
        cleaned += text.size() != lines[n].size();
        to.SetValue(GenreSection, name, text);
    }
    return cleaned;
}
