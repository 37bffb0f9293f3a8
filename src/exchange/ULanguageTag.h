#pragma once

#include <QString>
#include <QStringView>

// Whether tag is a well-formed BCP 47 language tag: "de", "de-DE",
// "zh-Hant-TW", "sr-Latn", "es-419", "x-private".
bool IsLanguageTag(QStringView tag);

// Why tag is no language tag, with the tag it most likely means: "de_DE" and
// "de_DE.UTF-8" are "de-DE". Empty when tag is one.
QString LanguageTagProblem(QStringView tag);

// Whether a file that names its language fileLanguage (a language tag, or a
// locale name such as "de_DE.UTF-8") is for the language tag wanted: the same
// tag, or one a part of the other ("de" and "de-DE"), letter case ignored.
// "de-CH" is not for "de-DE".
bool IsForLanguage(QStringView fileLanguage, QStringView wanted);

// The tag of the language a file is named after: its English or native name,
// letter case ignored ("Deutsch" and "German" are "de", "English" is "en").
// Empty when name is no language's name.
QString LanguageTagOfName(QStringView name);
