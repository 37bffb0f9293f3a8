#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <map>

// Code page of fonts that draw symbols instead of letters (Windows' CP_SYMBOL).
constexpr int SymbolCodePage = 42;

// The code page a font's character set implies; the document's ANSI code page
// for the default set (1), for sets without one of their own and for a font
// that names no set (a negative charset).
int CodePageOfCharset(int charset, int ansiCodePage);

// Decodes the bytes of RTF's "\'hh" escapes, which are written in the code page
// of the current font. Decoders are made once per code page; a code page the
// system cannot decode reads as Latin-1, so no byte is ever lost.
class TCodePageDecoder {
public:
    QString Decode(int codePage, QByteArrayView bytes);

private:
    QStringDecoder& DecoderFor(int codePage);
    std::map<int, QStringDecoder> FDecoders;
};
