#include "data/UGenreList.h"

#include "data/UStrStrings.h"

#include <algorithm>

QStringList SplitGenreLines(QStringView text)
{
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
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
    return lines;
}

void ApplyGenreLines(TStrStrings& to, const QStringList& lines, int first, int last, bool overwriteAll)
{
    const qsizetype bound = lines.size() - 1;
    for (int n = std::max(first, 0); n <= last && n < bound; ++n) {
        const QString name = QString::number(n);
        if (!overwriteAll && !to.GetValue(GenreSection, name).isEmpty())
            continue;
        to.SetValue(GenreSection, name, lines[n]);
    }
}
