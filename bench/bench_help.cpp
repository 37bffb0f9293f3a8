// How fast the help window's RTF reader takes large and hostile documents.
#include "Bench.h"

#include "ui/URtfReader.h"

#include <QRandomGenerator>
#include <QTextDocument>

namespace {

// A formatted document of about the given size, as a word processor writes it.
QString FormattedRtf(qsizetype size)
{
    QString rtf = QStringLiteral(R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\fcharset2 Symbol;}})"
                                 R"({\colortbl ;\red31\green78\blue121;}\uc1)");
    for (int i = 0; rtf.size() < size; ++i)
        rtf += QStringLiteral(R"(\pard\sb120\cf1\b\fs24 Heading %1\cf0\b0\fs20\par)"
                              R"(\pard{\pntext\f1\'b7\tab}\fi-360\li360 Caf\'e9 \u8594? {\i item} %1 with some text)"
                              R"( that runs on for a while\par)")
                   .arg(i);
    return rtf + u'}';
}

// Random control words, escapes and text in groups that never close the document.
QString JunkRtf(qsizetype size)
{
    QRandomGenerator random(1);
    QString junk = QStringLiteral("{\\rtf1 ");
    static const char alphabet[] = "{}\\'*ubcf0123456789-;par ";
    int depth = 1;
    while (junk.size() < size) {
        const char c = alphabet[random.bounded(int(sizeof alphabet - 1))];
        const bool brace = c == '{' || c == '}';
        if ((c == '}' && depth == 1) || (c == '{' && depth == 50) || (brace && junk.back() == u'\\'))
            continue;
        depth += c == '{' ? 1 : c == '}' ? -1 : 0;
        junk += QLatin1Char(c);
    }
    return junk;
}

void Measure(const QString& label, const QString& rtf)
{
    const double ms = BestMs(3, [&] {
        QTextDocument document;
        ReadRtf(rtf, TRtfSourceChars::Unicode, document);
    });
    PrintFigure(label + QStringLiteral(" (%1 MB)").arg(rtf.size() / 1e6, 0, 'f', 1), ms, "ms");
    PrintFigure(label + " throughput", rtf.size() / 1e6 / (ms / 1000), "MB/s");
}

}

LINGRID_BENCH("help")
{
    Measure("read formatted RTF, help-file size", FormattedRtf(50'000));
    Measure("read formatted RTF", FormattedRtf(4'000'000));
    Measure("read random control words and braces", JunkRtf(4'000'000));
    Measure("read groups nested too deep", QStringLiteral("{\\rtf1 ") + QString(4'000'000, u'{'));
}
