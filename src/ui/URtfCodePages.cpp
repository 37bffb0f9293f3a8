#include "ui/URtfCodePages.h"

namespace {
// The glyphs of symbol fonts that help texts use: list bullets and marks.
char16_t SymbolChar(uchar byte)
{
    switch (byte) {
    case 0xB7: return u'\u2022'; // Symbol's bullet
    case 0xA7: return u'\u25AA'; // Wingdings' small square
    case 0x9F: return u'\u2022'; // Wingdings' bullet
    case 0xD8: return u'\u27A2'; // Wingdings' arrowhead
    case 0xFC: return u'\u2713'; // Wingdings' check mark
    case 0x76: return u'\u2756'; // Wingdings' diamond
    default: return char16_t(byte);
    }
}
}

int CodePageOfCharset(int charset, int ansiCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 2: return SymbolCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return ansiCodePage;
    }
}

QString TCodePageDecoder::Decode(int codePage, QByteArrayView bytes)
{
    if (codePage == SymbolCodePage) {
        QString text(bytes.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            text[i] = QChar(SymbolChar(uchar(bytes[i])));
        return text;
    }
    // Stateless: a multi-byte sequence cut off here must not swallow later text.
    return DecoderFor(codePage).decode(bytes);
}

QStringDecoder& TCodePageDecoder::DecoderFor(int codePage)
{
    auto found = FDecoders.find(codePage);
    if (found != FDecoders.end())
        return found->second;
    const QByteArray name = codePage == 65001 ? QByteArray("UTF-8") : "windows-" + QByteArray::number(codePage);
    QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Latin1);
    return FDecoders.emplace(codePage, std::move(decoder)).first->second;
}
