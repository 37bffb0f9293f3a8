/*
 * Decides which Lingrid.ini the editor works on. The candidate list and FindTargetIni find one;
 * UseTargetIni records the choice in a static that TargetIniPath and MissingTargetIniText read,
 * and moves the program folder through SetTargetFolder.
 */
#include "settings/UTargetIni.h"

#include "settings/UStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString IniName = QStringLiteral("Lingrid.ini");

QString& ChosenIni()
{
    static QString path;
    return path;
}

}

QStringList TargetIniCandidates()
{
    QStringList candidates{GetAppFolder() + IniName};
    // The user's own folder comes first in the list, then the system folders.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ConfigLocation))
        candidates.append(folder + QStringLiteral("/lingrid/") + IniName);
    // The program folder can be one of the config folders; a duplicate would be checked twice and
    // listed twice in the error text.
    candidates.removeDuplicates();
    return candidates;
}

QString FindTargetIni(const QStringList& candidates)
{
    for (const QString& path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

QString TargetIniPath()
{
    // An empty choice means none was made, which falls back to the file beside the program.
    return ChosenIni().isEmpty() ? GetAppFolder() + IniName : ChosenIni();
}

void UseTargetIni(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = info.absolutePath() + u'/';
    // Choosing the ini beside the program clears the choice instead of storing it, and leaves the
    // program folder as it is.
    if (folder == GetAppFolder() && info.fileName() == IniName) {
        ChosenIni().clear();
        return;
    }
    ChosenIni() = info.absoluteFilePath();
    // From here on, GetAppFolder and "{app}" expansion use the ini's folder.
    SetTargetFolder(folder);
}

QString MissingTargetIniText()
{
    // Once a file has been chosen, only that file is reported.
    const QStringList looked = ChosenIni().isEmpty() ? TargetIniCandidates() : QStringList{ChosenIni()};
    return QStringLiteral("No target settings found. Looked for:\n") + looked.join(u'\n');
}
