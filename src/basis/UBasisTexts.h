#pragma once

#include "basis/UBasisHash.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// Gives the text part of a record; throws ELingridError when it cannot.
using TTextPartLoader = std::function<QByteArray()>;

// The texts of the bases, by their hashes: those set in this run, held here,
// and those of the record, whose text part is loaded only when a text is
// first asked for (the open needs none of them). Every text found is hashed
// again, so a damaged part, or the part of another record, never gives a
// wrong text: at worst none.
class TBasisTexts {
public:
    void Hold(TBasisHash hash, QStringView text);
    // Forgets the texts held and the record's.
    void Clear() { *this = {}; }
    // The record's text part from now on, not yet loaded.
    void UsePart(TTextPartLoader load);
    // The text of the hash; null when it is not to be had.
    QString Find(TBasisHash hash) const;

    // The text part of a record holding the texts given.
    static QByteArray Part(std::vector<std::pair<TBasisHash, QStringView>> texts);

private:
    // The loaded part, null when it could not be loaded.
    const QByteArray& LoadedPart() const;

    QHash<TBasisHash, QString> FHeld;
    TTextPartLoader FLoad;
    mutable std::optional<QByteArray> FPart;
    mutable quint32 FCount = 0;
};
