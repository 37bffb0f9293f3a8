#pragma once

#include <QString>

// The name of the language a language file is named after ("Deutsch",
// "pt-BR"), in English as QLocale knows it ("German", "Portuguese"); the
// file's own name when QLocale does not know the language.
QString LanguageDisplayName(const QString& language);
