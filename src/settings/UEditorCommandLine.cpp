/*
 * Turns the editor's arguments into a TEditorCommandLine using QCommandLineParser. Help and
 * version stop early, and each comes with its ready text. Otherwise at most one translation file
 * is allowed. The target, the reference and the translation are made absolute. Any usage error
 * becomes BadUsage, with a hint at --help.
 */
#include "settings/UEditorCommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

TEditorCommandLine ParseEditorCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Translation editor for a program's XML language files."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption target(QStringLiteral("target"),
                                    QStringLiteral("The target's ini file (default: Lingrid.ini beside the program, "
                                                   "then in the config folders)."),
                                    QStringLiteral("INI"));
    const QCommandLineOption from(QStringLiteral("from"), QStringLiteral("The reference file to translate from."),
                                  QStringLiteral("REFERENCE"));
    parser.addOption(target);
    parser.addOption(from);
    parser.addPositionalArgument(QStringLiteral("TRANSLATION"), QStringLiteral("The translation to open."),
                                 QStringLiteral("[TRANSLATION]"));

    TEditorCommandLine result;
    // Takes result by reference, so it marks result as BadUsage and returns a copy of it; parse
    // errors and extra files both use it.
    const auto bad = [&](const QString& error) {
        result.Action = TEditorCommandLine::BadUsage;
        result.Output = error + QStringLiteral("\nTry '--help' for more information.");
        return result;
    };
    if (!parser.parse(arguments))
        return bad(parser.errorText());
    // Both are checked only after a successful parse, so an unknown option gives BadUsage even
    // alongside --help; with both given, help wins over version.
    if (parser.isSet(help)) {
        result.Action = TEditorCommandLine::ShowHelp;
        result.Output = parser.helpText();
        return result;
    }
    if (parser.isSet(version)) {
        result.Action = TEditorCommandLine::ShowVersion;
        result.Output = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion();
        return result;
    }
    const QStringList files = parser.positionalArguments();
    // For example, "lingrid a.xml b.xml" gives BadUsage with "Only one translation can be opened:
    // a.xml b.xml".
    if (files.size() > 1)
        return bad(QStringLiteral("Only one translation can be opened: ") + files.join(u' '));
    // Relative names are meant from where the program was started.
    const auto absolute = [](const QString& path) { return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath(); };
    result.Target = absolute(parser.value(target));
    result.Reference = absolute(parser.value(from));
    // files.value(0) gives an empty string when no file was named, and absolute keeps it empty, so
    // an empty field means not given.
    result.Translation = absolute(files.value(0));
    return result;
}
