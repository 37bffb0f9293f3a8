#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Languages reach the memory under two kinds of names: language files are
// named after their language ("Deutsch.xml", "English.xml"), exchange files
// carry language tags ("de-DE", "en"). The memory matches them by key: the
// tag's primary language in lower case, for a known language name the tag
// of its language, else the name in lower case. Chinese keeps its two
// scripts apart ("zh-hans", "zh-hant"), which readers of one cannot read
// as the other.
QString LanguageKey(QStringView name);

// The language of a language file: its name without folder and extension.
QString LanguageOfFile(const QString& path, const QString& extension);

// The language files of folder: every file whose name ends in extension, by
// name, each path absolute and clean as OriginPath makes it.
QStringList LanguageFilesIn(const QString& folder, const QString& extension);
