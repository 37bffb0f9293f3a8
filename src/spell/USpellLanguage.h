#pragma once

#include <QString>
#include <QStringList>

// Which language a translation's words are in, and which dictionary spells it.

// The language a translation file's name stands for, by the language's native
// or English name as QLocale knows them ("Deutsch.xml" and "German.xml" give
// "de", "Français.xml" gives "fr"), or by a locale code ("pt_BR.xml"). Empty
// when the name is no language's.
QString SpellLanguageOfFile(const QString& fileName);

// The dictionaries the system has, by name ("de_DE", "en_US", "fr"), sorted.
QStringList SpellDictionaryNames();

// The name of the dictionary for a language or locale code: the code itself
// when there is one by that name, else the one of the language's main
// territory ("de" gives "de_DE"), else any of the language's. Empty when the
// system has none.
QString SpellDictionaryFor(const QString& language);

// The .aff file of a dictionary found by SpellDictionaryNames.
QString SpellDictionaryPath(const QString& dictionary);
