#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// JSON string literals in UTF-8, as lingrid-tool writes and reads them.

// Appends text as a quoted JSON string: '"', '\\' and control characters
// escaped, and a lone surrogate as a \u escape, since UTF-8 cannot hold it.
// out must have room for JsonStringRoom(text) more bytes after at.
char* WriteJsonString(char* at, QStringView text);
constexpr qsizetype JsonStringRoom(QStringView text)
{
    return 2 + 6 * text.size(); // quotes; at most "\u00XX" per unit
}

// The text of a string literal's body (between the quotes) that has already
// been checked: valid UTF-8 and valid escapes. Keeps everything as written,
// a U+FEFF and an escaped lone surrogate included.
QString DecodeJsonString(QByteArrayView body);
