#pragma once

#include <QString>
#include <QStringList>

// Which Lingrid.ini the editor works on. Beside the program is where a build
// and a copied installation keep it; an installed program finds it in the
// user's config folder ($XDG_CONFIG_HOME/lingrid/) or a system config folder.

// The places looked at, in order: the program folder, the user's config
// folder, then each system config folder.
QStringList TargetIniCandidates();
// The first candidate that exists, or empty when none does.
QString FindTargetIni(const QStringList& candidates);

// The ini the editor uses: the one chosen with UseTargetIni, else the one
// beside the program.
QString TargetIniPath();
// Works on the ini at path. Unless it lies beside the program, its folder
// stands in for the program folder ("{app}", the globalized file), since the
// target's files are placed relative to its ini.
void UseTargetIni(const QString& path);

// For the error box when there is no ini: where the editor looked for it.
QString MissingTargetIniText();
