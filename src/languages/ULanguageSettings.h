#pragma once

#include <QStringList>

// The languages (file names without extension) the editor's Other Languages
// panel leaves out, and the too-wide factor, remembered per target.
QStringList LoadHiddenLanguages(const QString& iniPath);
void SaveHiddenLanguages(const QString& iniPath, const QStringList& languages);
double LoadWideFactor(const QString& iniPath);
void SaveWideFactor(const QString& iniPath, double factor);
