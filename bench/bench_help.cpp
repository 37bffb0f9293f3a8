// How fast the help window's RTF reader takes large and hostile documents,
// and how long a large help file keeps the window from answering.
#include "Bench.h"

#include "TScriptedDialogs.h"
#include "ui/UHelp.h"
#include "ui/UMyHelp.h"
#include "ui/URtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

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

// A font table of the given size, each font used by one run of text.
QString ManyFontsRtf(int fonts)
{
    QString rtf = QStringLiteral(R"({\rtf1\ansi\deff0{\fonttbl)");
    for (int i = 0; i < fonts; ++i)
        rtf += QStringLiteral(R"({\f%1\fswiss Family %1;})").arg(i);
    rtf += u'}';
    for (int i = 0; i < fonts; ++i)
        rtf += QStringLiteral(R"({\f%1 run %1 }%2)").arg(i).arg(i % 8 == 7 ? QStringLiteral("\\par ") : QString());
    return rtf + u'}';
}

void MeasureFonts(int fonts)
{
    const QString rtf = ManyFontsRtf(fonts);
    QTextDocument document;
    QElapsedTimer timer;
    timer.start();
    ReadRtf(rtf, TRtfSourceChars::Unicode, document);
    const double readMs = timer.nsecsElapsed() / 1e6;
    timer.restart();
    document.setTextWidth(528);
    document.pageCount(); // lays the whole document out
    const double layoutMs = timer.nsecsElapsed() / 1e6;
    PrintFigure(QStringLiteral("read RTF with %1 fonts").arg(fonts), readMs, "ms");
    PrintFigure(QStringLiteral("lay out RTF with %1 fonts").arg(fonts), layoutMs, "ms");
}

// One long paragraph of words, as RTF.
QByteArray OneParagraphRtf(qsizetype size)
{
    QByteArray rtf = R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}}\f0\fs20 )";
    while (rtf.size() < size)
        rtf += "Lorem ipsum dolor sit amet, {\\b consectetur} adipiscing elit, sed do eiusmod tempor. ";
    return rtf + '}';
}

// Plain text of short lines.
QByteArray ManyLinesText(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 100);
    for (int i = 0; text.size() < size; ++i)
        text += "Line " + QByteArray::number(i) + ": the quick brown fox jumps over the lazy dog.\n";
    return text;
}

// Opens the help window on the file and runs the event loop until the file is
// in and a second more has passed: the time until the text is first painted,
// the longest time the event loop did not answer, and the time until the
// whole file was in the window.
void MeasureShown(const QString& label, const QByteArray& content)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Help.dat"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();

    TScriptedDialogs dialogs;
    QElapsedTimer clock;
    double lastTick = 0;
    double maxBlock = 0;
    double painted = -1;
    QTimer ticker;
    ticker.setInterval(0);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const double now = clock.nsecsElapsed() / 1e6;
        maxBlock = std::max(maxBlock, now - lastTick);
        lastTick = now;
    });
    clock.start();
    ticker.start();
    ShowHelpWindow(path, 0);
    TfrmHelp* window = HelpWindowsManager.Window(0);
    struct TPaintFilter : QObject {
        std::function<void()> OnPaint;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                OnPaint();
            return false;
        }
    } filter;
    filter.OnPaint = [&] {
        if (painted < 0 && !window->reHelp->document()->isEmpty())
            painted = clock.nsecsElapsed() / 1e6;
    };
    window->reHelp->viewport()->installEventFilter(&filter);
    double loaded = window->Loading() ? -1 : clock.nsecsElapsed() / 1e6;
    while ((painted < 0 || loaded < 0 || clock.nsecsElapsed() / 1e6 < loaded + 1000) && clock.elapsed() < 300'000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (loaded < 0 && !window->Loading())
            loaded = clock.nsecsElapsed() / 1e6;
    }
    window->reHelp->viewport()->removeEventFilter(&filter);
    PrintFigure(label + " until painted", painted, "ms");
    PrintFigure(label + " longest unanswered", maxBlock, "ms");
    PrintFigure(label + " until loaded", loaded, "ms");
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}

LINGRID_BENCH("help")
{
    Measure("read formatted RTF, help-file size", FormattedRtf(50'000));
    Measure("read formatted RTF", FormattedRtf(4'000'000));
    Measure("read random control words and braces", JunkRtf(4'000'000));
    Measure("read groups nested too deep", QStringLiteral("{\\rtf1 ") + QString(4'000'000, u'{'));
    MeasureShown("window with 5 MB of RTF in one paragraph", OneParagraphRtf(5'000'000));
    MeasureShown("window with 50 MB of text lines", ManyLinesText(50'000'000));
    for (const int fonts : {2'000, 16'000, 100'000})
        MeasureFonts(fonts);
}
