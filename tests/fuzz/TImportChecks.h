#pragma once

#include "TFuzzChecks.h"
#include "exchange/UExchangeUnits.h"

#include <functional>

// A reader of translation tools' files on arbitrary bytes: it reads the file
// whole, holding no NUL (no text can hold one), or refuses it with a message
// that names it ("input").
inline void RequireReadOrRefused(const std::function<TImportedFile(const QString& name)>& read)
{
    try {
        const TImportedFile file = read(QStringLiteral("input"));
        for (const TImportedUnit& unit : file.Units)
            Require(!unit.Id.contains(QChar(0)) && !unit.Target.contains(QChar(0)) &&
                        !unit.Source.value_or(QString()).contains(QChar(0)),
                    "no text read holds a NUL", unit.Id + u'=' + unit.Target);
    } catch (const ELingridError& e) {
        Require(e.Message().startsWith(QStringLiteral("\"input\" ")), "a refusal names the file", e.Message());
    }
}
