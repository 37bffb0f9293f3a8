#pragma once

#include "data/UStrStrings.h"

// A table whose texts need every kind of JSON escape: quotes, backslashes,
// control characters, U+FEFF, characters of each UTF-8 length, and surrogates
// both paired and alone (which only a \u escape can carry).
inline void FillJsonSample(TStrStrings& table)
{
    table.KeepEmpty = true;
    table.SetValue(QStringLiteral("Plain"), QStringLiteral("a"), QStringLiteral("text / with \"quotes\" and \\"));
    table.SetValue(QStringLiteral("Plain"), QStringLiteral("empty"), QString());
    table.SetValue(QStringLiteral("Plain"), QString(), QStringLiteral("no name"));
    table.GetSection(QStringLiteral("Plain"))->Append(QStringLiteral("text without a separator"));
    QString controls;
    for (char16_t c = 0; c < 0x20; ++c)
        controls += QChar(c);
    controls += QChar(0x7F);
    table.SetValue(QStringLiteral("Controls"), QStringLiteral("all"), controls);
    table.SetValue(QStringLiteral("\uFEFFMarks"), QStringLiteral("\uFEFFname"),
                   QStringLiteral("\uFEFF\uFEFFv\uFEFF"));
    table.SetValue(QStringLiteral("\uFEFFMarks"), QStringLiteral("wide"),
                   QStringLiteral("é \u20AC \U0001D11E \uFFFF end"));
    const QChar high(0xD834), low(0xDD1E);
    table.SetValue(QStringLiteral("Surrogates"), QStringLiteral("lone high"), QString(high) + u'x');
    table.SetValue(QStringLiteral("Surrogates"), QStringLiteral("lone low"), QString(low) + high);
    table.SetValue(QStringLiteral("Surrogates"), QStringLiteral("reversed"), QString(low) + high + low);
    table.SetValue(QString(high), QStringLiteral("section"), QStringLiteral("named by a lone surrogate"));
}
