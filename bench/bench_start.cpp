// Starting the editor as a user does, with a translation and its reference
// named on the command line: from creating the window until its grid is
// painted (wall), each start in a fresh child with its peak memory.
#include "Bench.h"

#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UProgram.h"
#include "editor/UStringGridEx.h"
#include "settings/UStrings.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

constexpr int Starts = 3;

// In the child: args are the program folder, the user's home for settings
// and memory, the translation and the reference (either may be empty).
TProbeFigures StartEditor(const QStringList& args)
{
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME"})
        qputenv(name, (args.at(1) + u'/' + QString::fromLatin1(name)).toUtf8());
    SetAppFolderForTesting(args.at(0));
    const qint64 before = CurrentResidentBytes();
    QElapsedTimer timer;
    timer.start();
    TfrmMain* window = ShowEditor(args.value(2), args.value(3));
    QApplication::processEvents();
    window->sgMain->viewport()->repaint();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (window->sgMain->RowCount() < 2)
        qFatal("the editor showed no rows");
    const TProbeFigures figures{{QStringLiteral("ms"), ms},
                                {QStringLiteral("before"), double(before)},
                                {QStringLiteral("peak"), double(PeakResidentBytes())}};
    delete window;
    return figures;
}

const bool StartProbe = (RegisterProbe("editor start", StartEditor), true);

// A program folder whose globalized file is `globalized`, with a reference
// and its translation in lang/ made from it: every text in upper case.
struct TStartFolder {
    QTemporaryDir Dir, Home;
    QString Translation, Reference;
    qint64 Bytes = 0; // of the three files

    explicit TStartFolder(const std::function<void(const QString&)>& writeGlobalized)
    {
        QDir(Dir.path()).mkpath(QStringLiteral("lang"));
        QFile ini(Dir.filePath(QStringLiteral("Lingrid.ini")));
        if (!ini.open(QIODevice::WriteOnly)
            || ini.write("[Target0]\nGlobalizedFileName=Globalized.xml\nDisplayName=Orvo\nFolder={app}/lang/\n"
                         "Extension=.xml\n")
                   < 0)
            qFatal("cannot write the bench's Lingrid.ini");
        ini.close();
        const QString globalized = Dir.filePath(QStringLiteral("Globalized.xml"));
        writeGlobalized(globalized);
        Reference = Dir.filePath(QStringLiteral("lang/English.xml"));
        Translation = Dir.filePath(QStringLiteral("lang/Deutsch.xml"));
        QFile::copy(globalized, Reference);
        TStrStrings table;
        table.LoadFromFile(globalized);
        for (int s = 0; s < table.SectionCount(); ++s) {
            TEntryList& entries = *table.GetSection(table.SectionName(s));
            for (int e = 0; e < entries.Count(); ++e)
                entries.ReplaceAt(e, entries.NameAt(e) + u'=' + entries.ValueAt(e).toUpper());
        }
        table.SaveToFile(Translation);
        for (const QString& path : {globalized, Reference, Translation})
            Bytes += QFileInfo(path).size();
    }
    QString Folder() const { return Dir.path() + u'/'; }

    // The best of Starts starts and the highest peak memory they added, after
    // a first start that fills the user's translation memory from the
    // language folder, as only the first start after a change does.
    TProbeFigures Start(bool withFiles) const
    {
        const QStringList args{Folder(), Home.path(), withFiles ? Translation : QString(), withFiles ? Reference : QString()};
        RunProbe("editor start", args);
        TProbeFigures best;
        for (int run = 0; run < Starts; ++run) {
            const TProbeFigures figures = RunProbe("editor start", args);
            if (run == 0 || figures.value(QStringLiteral("ms")) < best.value(QStringLiteral("ms")))
                best[QStringLiteral("ms")] = figures.value(QStringLiteral("ms"));
            best[QStringLiteral("added")] =
                std::max(best.value(QStringLiteral("added")),
                         figures.value(QStringLiteral("peak")) - figures.value(QStringLiteral("before")));
        }
        return best;
    }
};

void WriteSmallFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the bench's small file");
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>");
    for (int s = 0; s < 30; ++s) {
        QString xml = QStringLiteral("<section name=\"Form%1\">").arg(s);
        for (int e = 0; e < 100; ++e)
            xml += QStringLiteral("<entry name=\"Caption_%1\">A caption of form %2, number %1</entry>").arg(e).arg(s);
        file.write((xml + QStringLiteral("</section>")).toUtf8());
    }
    file.write("</settings>\n");
}

} // namespace

LINGRID_BENCH("editor start")
{
    const TStartFolder small(WriteSmallFile);
    const TProbeFigures empty = small.Start(false);
    const TProbeFigures smallStart = small.Start(true);
    PrintFigure(QStringLiteral("no translation, to the grid"), empty.value(QStringLiteral("ms")), QStringLiteral("ms (wall)"));
    PrintFigure(QStringLiteral("3,000 entries with their reference"), smallStart.value(QStringLiteral("ms")),
                QStringLiteral("ms (wall)"));
    PrintFigure(QStringLiteral("  less the start without (target <= 15)"),
                smallStart.value(QStringLiteral("ms")) - empty.value(QStringLiteral("ms")), QStringLiteral("ms"));

    const TStartFolder large(WriteLargeFile);
    const TProbeFigures largeStart = large.Start(true);
    PrintFigure(QStringLiteral("500,000 entries with their reference (target <= 1200)"),
                largeStart.value(QStringLiteral("ms")), QStringLiteral("ms (wall)"));
    PrintFigure(QStringLiteral("  peak memory added, per MiB of the three files (target <= 2.2)"),
                largeStart.value(QStringLiteral("added")) / double(large.Bytes), QStringLiteral("MiB"));
}
