// Language files at scale: loading and saving a 500,000-entry file against
// plain reading and writing of the same text, the fast reader against the
// full one and against a fast XML library, lookups in long and short
// sections, the memory a loaded file takes, and the progress index over it.
#include "Bench.h"

#include "data/ULanguageFileReader.h"
#include "data/UStrStrings.h"
#include "rows/UProgressIndex.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <vector>

namespace {

constexpr int SectionCount = 2000;
constexpr int EntriesPerSection = 250;
constexpr int Lookups = 500000;

// Values of 40 to 120 characters: mostly ASCII, with some accented letters,
// symbols beyond Latin-1 and characters the writer escapes.
QString RandomValue(QRandomGenerator& random)
{
    static const QString extras = QString::fromUtf8("äöüßéèñçÅØ€–“”…中文<>&\"'");
    const int length = random.bounded(40, 121);
    QString value;
    value.reserve(length);
    for (int i = 0; i < length; ++i) {
        const int pick = random.bounded(100);
        if (pick < 6)
            value += extras[random.bounded(int(extras.size()))];
        else if (pick < 20)
            value += u' ';
        else
            value += QChar(u'a' + random.bounded(26));
    }
    return value;
}

} // namespace

// Streamed straight to the file, so that making it leaves no large heap behind
// to blur the memory figure of the load.
void WriteLargeFile(const QString& path)
{
    QRandomGenerator random(2024);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create the bench file");
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>");
    for (int s = 0; s < SectionCount; ++s) {
        QString xml = QStringLiteral("<section name=\"Form%1Section\">").arg(s, 4, 10, QChar(u'0'));
        for (int e = 0; e < EntriesPerSection; ++e)
            xml += QStringLiteral("<entry name=\"FormCaption_%1_LabelText\">").arg(e, 3, 10, QChar(u'0'))
                   + RandomValue(random)
                         .replace(u'&', QStringLiteral("&amp;"))
                         .replace(u'<', QStringLiteral("&lt;"))
                         .replace(u'>', QStringLiteral("&gt;"))
                   + QStringLiteral("</entry>");
        file.write((xml + QStringLiteral("</section>")).toUtf8());
    }
    file.write("</settings>\n");
}

namespace {

// Starts a new peak-memory measurement from the current resident size.
void ResetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double Ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

// Nanoseconds per GetValue over `queries` (section, name) pairs.
double NsPerLookup(const TStrStrings& table, const std::vector<std::pair<QString, QString>>& queries)
{
    qsizetype found = 0;
    const double ms = BestMs(3, [&] {
        for (const auto& [section, name] : queries)
            found += table.GetValue(section, name).size();
    });
    if (found == 0)
        qWarning("lookups found nothing");
    return ms * 1e6 / double(queries.size());
}

void LookupFigures()
{
    QRandomGenerator random(7);
    const QString value = QStringLiteral("v");
    // One section of 100,000 entries, and 1,000 sections of 100.
    TStrStrings longSection, shortSections;
    for (int i = 0; i < 100000; ++i) {
        longSection.SetValue(QStringLiteral("Main"), QStringLiteral("Entry%1Name").arg(i), value);
        shortSections.SetValue(QStringLiteral("Section%1").arg(i / 100), QStringLiteral("Entry%1Name").arg(i % 100),
                               value);
    }
    std::vector<std::pair<QString, QString>> longQueries, shortQueries;
    for (int i = 0; i < Lookups; ++i) {
        const int n = random.bounded(100000);
        longQueries.emplace_back(QStringLiteral("MAIN"), QStringLiteral("ENTRY%1name").arg(n));
        shortQueries.emplace_back(QStringLiteral("sECTION%1").arg(n / 100), QStringLiteral("eNTRY%1NAME").arg(n % 100));
    }
    const double nsLong = NsPerLookup(longSection, longQueries);
    const double nsShort = NsPerLookup(shortSections, shortQueries);
    PrintFigure(QStringLiteral("GetValue, one section of 100,000 entries"), nsLong, QStringLiteral("ns/lookup"));
    PrintFigure(QStringLiteral("GetValue, 1,000 sections of 100 entries"), nsShort, QStringLiteral("ns/lookup"));
    PrintFigure(QStringLiteral("  ratio long/short (target <= 2, >= 0.5)"), Ratio(nsLong, nsShort),
                QStringLiteral("x"));
}

} // namespace

// The memory a load takes, in a child process that does nothing else.
const bool LoadProbe = (RegisterProbe("load",
                                      [](const QStringList& args) {
                                          const qint64 before = CurrentResidentBytes();
                                          ResetPeakResident();
                                          TStrStrings table;
                                          table.LoadFromFile(args.at(0));
                                          return TProbeFigures{{QStringLiteral("before"), double(before)},
                                                               {QStringLiteral("peak"), double(PeakResidentBytes())},
                                                               {QStringLiteral("held"),
                                                                double(CurrentResidentBytes() - before)}};
                                      }),
                        true);

LINGRID_BENCH("file format")
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.xml"));
    WriteLargeFile(path);
    const qint64 fileSize = QFileInfo(path).size();
    PrintFigure(QStringLiteral("file: %1 sections x %2 entries").arg(SectionCount).arg(EntriesPerSection),
                double(fileSize) / (1 << 20), QStringLiteral("MiB"));

    const TProbeFigures memory = RunProbe("load", {path});
    const double peak = memory.value(QStringLiteral("peak"));
    PrintFigure(QStringLiteral("peak resident after loading"), peak / (1 << 20), QStringLiteral("MiB"));
    PrintFigure(QStringLiteral("  of which the load added"), (peak - memory.value(QStringLiteral("before"))) / (1 << 20),
                QStringLiteral("MiB"));
    PrintFigure(QStringLiteral("  peak / file size (target <= 4)"), Ratio(peak, double(fileSize)), QStringLiteral("x"));
    PrintFigure(QStringLiteral("held with the table loaded, per MiB of file (target <= 2.2)"),
                Ratio(memory.value(QStringLiteral("held")), double(fileSize)), QStringLiteral("MiB"));

    QString text;
    const double readMs = BestMs(3, [&] {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read the bench file");
        text = QString::fromUtf8(file.readAll());
    });
    // Into a new table each time, as the editor opens files; freeing the old
    // table is not part of loading. The fast reader and the full one take turns.
    double loadMs = 1e300;
    double fullMs = 1e300;
    for (int run = 0; run < 3; ++run) {
        {
            TStrStrings fresh;
            loadMs = std::min(loadMs, BestMs(1, [&] { fresh.LoadFromFile(path); }));
        }
        TStrStrings fresh;
        fullMs = std::min(fullMs, BestMs(1, [&] {
            ReadLanguageFile(path, fresh, TReadable::RegularFile, TLanguageReader::Full);
        }));
    }
    TStrStrings table;
    table.LoadFromFile(path);
    PrintFigure(QStringLiteral("baseline: read file, decode to one QString"), readMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("LoadFromFile"), loadMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  ratio (target <= 3)"), Ratio(loadMs, readMs), QStringLiteral("x"));
    PrintFigure(QStringLiteral("LoadFromFile by the full reader alone"), fullMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  full / LoadFromFile (target >= 1.8)"), Ratio(fullMs, loadMs), QStringLiteral("x"));
    // The progress index over the loaded file taken as its own translation,
    // with the group rows it builds on.
    TGroupRows rows;
    TProgressIndex progress;
    const double indexMs = BestMs(3, [&] {
        rows.Build(table);
        progress.Build(rows, table);
    });
    PrintFigure(QStringLiteral("progress index, build"), indexMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  ratio to LoadFromFile (target <= 0.1)"), Ratio(indexMs, loadMs),
                QStringLiteral("x"));

    const QString plainPath = dir.filePath(QStringLiteral("plain.xml"));
    const double writeMs = BestMs(3, [&] {
        QFile file(plainPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            qFatal("cannot write the bench file");
    });
    const QString savedPath = dir.filePath(QStringLiteral("saved.xml"));
    const double saveMs = BestMs(3, [&] { table.SaveToFile(savedPath); });
    PrintFigure(QStringLiteral("baseline: encode the text to UTF-8, write it"), writeMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("SaveToFile"), saveMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  ratio (target <= 2)"), Ratio(saveMs, writeMs), QStringLiteral("x"));

    // The limit: a fast XML library's parse and save of the same file.
    const QByteArray pathBytes = QFile::encodeName(path);
    const QByteArray savedBytes = QFile::encodeName(savedPath);
    pugi::xml_document document;
    const double parseMs = BestMs(3, [&] {
        if (!document.load_file(pathBytes.constData()))
            qFatal("the reference library cannot parse the bench file");
    });
    const double referenceSaveMs = BestMs(3, [&] {
        if (!document.save_file(savedBytes.constData(), "", pugi::format_raw))
            qFatal("the reference library cannot save the bench file");
    });
    document.reset();
    PrintFigure(QStringLiteral("reference XML library: parse"), parseMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  LoadFromFile / parse (target <= 2)"), Ratio(loadMs, parseMs), QStringLiteral("x"));
    PrintFigure(QStringLiteral("reference XML library: save"), referenceSaveMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("  SaveToFile / save (target <= 1.5)"), Ratio(saveMs, referenceSaveMs),
                QStringLiteral("x"));
    // What lingrid-tool copy does, against the same with the reference library.
    PrintFigure(QStringLiteral("  copy: load and save / parse and save (target <= 2)"),
                Ratio(loadMs + saveMs, parseMs + referenceSaveMs), QStringLiteral("x"));
    text.clear();
    table.Clear();

    LookupFigures();
}
