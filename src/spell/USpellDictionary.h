#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <memory>

namespace nuspell {
inline namespace v5 {
class Dictionary;
}
} // namespace nuspell

// One of the system's Hunspell dictionaries, loaded. Reading it is safe from
// several threads at once.
class TSpellDictionary {
public:
    // The dictionary of that name (see SpellDictionaryNames), loaded once per
    // program while anyone holds it; none when the system has no such
    // dictionary or it cannot be read.
    static std::shared_ptr<const TSpellDictionary> Load(const QString& name);

    explicit TSpellDictionary(const QString& name, std::unique_ptr<nuspell::Dictionary> engine);
    ~TSpellDictionary();

    QString Name() const { return FName; }
    bool Knows(QStringView word) const;
    // The dictionary's best guesses for a word it does not know, at most `count`.
    // Slow (a tenth of a second and more): for a menu being opened, or a report.
    QStringList Suggest(QStringView word, int count) const;

private:
    QString FName;
    std::unique_ptr<nuspell::Dictionary> FEngine;
};
