// lingrid-tool changed: the translated rows whose reference text changed
// since they were translated, in check's line format or as JSON.
#include "tool/ToolCommands.h"

#include "basis/UReferenceBasis.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeUnits.h"
#include "settings/UTargetIni.h"
#include "storage/UBasisFile.h"
#include "tool/ToolOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Printed with usage errors. REF is the current reference; --basis or --target picks where the
// older texts come from, and the target settings are searched for when neither is given.
const char* const ChangedUsage =
    "changed --globalized G --from REF TRANSLATION [--basis OLD_REF | --target INI] [--json] [--strict]";

// The bases of the translated rows: the older reference's texts, or the
// record the editor keeps for the translation and the reference; false when
// they cannot be had (the reason is printed).
bool LoadBases(TReferenceBasis& basis, const TGroupRows& rows, const QCommandLineParser& parser,
               const TStrStrings& to, const QString& translationPath)
{
    if (parser.isSet(QStringLiteral("basis"))) {
        TStrStrings older;
        if (!LoadLanguageFile(older, parser.value(QStringLiteral("basis"))))
            return false;
        // With --basis, the older reference file's texts become the basis and no record file is
        // looked up.
        basis.TakeFrom(rows, older, to);
        return true;
    }
    const QString ini = parser.isSet(QStringLiteral("target")) ? parser.value(QStringLiteral("target"))
                                                               : FindTargetIni(TargetIniCandidates());
    if (ini.isEmpty()) {
        PrintError(QStringLiteral("lingrid-tool: no target settings found, whose record of reference texts "
                                  "to read; give --target INI, or --basis OLD_REF"));
        return false;
    }
    const QString referencePath = parser.value(QStringLiteral("from"));
    // The record is found from three paths: the target settings, the translation and the
    // reference.
    const QString path = BasisFilePath(ini, translationPath, referencePath);
    try {
        // False is reported below together with the record's path; an ELingridError is printed as
        // it comes.
        if (LoadBasis(basis, rows, path))
            return true;
    } catch (const ELingridError& e) {
        PrintError(e);
        return false;
    }
    PrintError(QStringLiteral("%1: no record of the reference texts it was translated against (%2); the editor "
                              "makes one when it saves the translation with that reference; or give "
                              "--basis OLD_REF")
                   .arg(translationPath, path));
    return false;
}

// A text in quotes on one line: line breaks as "\n".
QString Quoted(QStringView text)
{
    QString line = u'"' + text.toString() + u'"';
    // CRLF is replaced before a lone LF, so "a\r\nb" becomes a, backslash, n, b; in the other
    // order a stray CR would be left in front of it.
    line.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    line.replace(u'\n', QLatin1String("\\n"));
    return line;
}

} // namespace

int RunChanged(const QStringList& args)
{
    QCommandLineParser parser;
    parser.addOptions({{QStringLiteral("globalized"), QString(), QStringLiteral("G")},
                       {QStringLiteral("from"), QString(), QStringLiteral("REF")},
                       {QStringLiteral("basis"), QString(), QStringLiteral("OLD_REF")},
                       {QStringLiteral("target"), QString(), QStringLiteral("INI")},
                       {QStringLiteral("json"), QString()},
                       {QStringLiteral("strict"), QString()}});
    // --globalized and --from are required, and the one positional argument is the translation,
    // which first() reads below.
    if (!ParseCommandLine(parser, args, {QStringLiteral("globalized"), QStringLiteral("from")}, 1, ChangedUsage))
        return ExitUsage;
    if (parser.isSet(QStringLiteral("basis")) && parser.isSet(QStringLiteral("target"))) {
        PrintError(QStringLiteral("lingrid-tool: --basis and --target exclude each other"));
        PrintError(QStringLiteral("Usage: lingrid-tool ") + QString::fromUtf8(ChangedUsage));
        return ExitUsage;
    }
    const QString path = parser.positionalArguments().first();
    TStrStrings globalized, from, to;
    globalized.KeepEmpty = true;
    if (!LoadLanguageFile(globalized, parser.value(QStringLiteral("globalized")))
        || !LoadLanguageFile(from, parser.value(QStringLiteral("from"))) || !LoadLanguageFile(to, path))
        return ExitUnreadable;
    TGroupRows rows;
    // The rows come from the globalized table, and so do the sections and names reported; the
    // reference and the translation do not supply them.
    rows.Build(globalized);
    TReferenceBasis basis;
    // The bases are loaded first. Refresh then takes the current reference and translation, and
    // the rows and the count read below come after it.
    if (!LoadBases(basis, rows, parser, to, path))
        return ExitUnreadable;
    basis.Refresh(from, to);

    const bool json = parser.isSet(QStringLiteral("json"));
    QByteArray out;
    QJsonArray array;
    for (int g = 0; g < rows.GroupCount(); ++g) {
        const QString& section = rows.GroupName(g);
        const TEntryList* references = from.GetSection(section);
        for (const int r : basis.ChangedRows(g)) {
            const QString name = rows.Names(g).NameAt(r);
            // Null when the record's texts are lost.
            const QString old = basis.BasisText({g, r});
            // A section missing from REF gives a null text, which is printed as "". The value is
            // looked up for row r of the group's names.
            const QStringView now = references ? references->LookupValueOf(rows.Names(g), r) : QStringView();
            const QString message
                = old.isNull() ? QStringLiteral("reference text changed to %1 (the text before is not known)").arg(Quoted(now))
                               : QStringLiteral("reference text changed from %1 to %2").arg(Quoted(old), Quoted(now));
            if (json) {
                array.append(QJsonObject{{QStringLiteral("section"), section},
                                         {QStringLiteral("name"), name},
                                         {QStringLiteral("severity"), QStringLiteral("note")},
                                         {QStringLiteral("id"), QStringLiteral("reference-changed")},
                                         {QStringLiteral("message"), message},
                                         {QStringLiteral("basis"), old.isNull() ? QJsonValue() : old},
                                         {QStringLiteral("reference"), now.toString()}});
            } else {
                // One line per row in check's format: the translation's path, the row id, then
                // "note", the id and the message.
                out += QStringLiteral("%1: %2: note: reference-changed: %3\n")
                           .arg(path, RowId(section, name), message)
                           .toUtf8();
            }
        }
    }
    // JSON output is one compact array on one line, [] when no row changed; the text output is
    // empty then.
    PrintOut(json ? QJsonDocument(array).toJson(QJsonDocument::Compact) + '\n' : out);
    const qint64 changed = basis.Changed();
    // The count goes to standard error, so standard output holds only the rows. For example, 1
    // gives "1 row changed" and 3 gives "3 rows changed".
    PrintError(QStringLiteral("%1: %2 row%3 changed in the reference").arg(path).arg(changed).arg(changed == 1 ? "" : "s"));
    // Changed rows are notes, so they fail the run only with --strict.
    return parser.isSet(QStringLiteral("strict")) && changed > 0 ? ExitFailure : ExitSuccess;
}
