#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A word of a translation to be spelt: where it stands in the text, accelerator
// marks inside it included, and the word without them ("Ö&ffnen" is spelt as
// "Öffnen").
struct TSpellWord {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Word;

    bool operator==(const TSpellWord&) const = default;
};

// The words of a text that a dictionary should know, in text order, split at
// Unicode word boundaries; words joined by a hyphen stay one ("E-Mail").
// Passed over: placeholders (as the placeholder check finds them), URLs and
// mail addresses, words with digits, and words in capitals ("OK", "HTTP").
QList<TSpellWord> SpellWords(QStringView text);
