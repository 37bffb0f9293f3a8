#include "data/UExpatGuard.h"

// The system library is built with DTD support; this makes its entity
// amplification limits visible in the header.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <algorithm>

void KeepXmlParserInside(XML_ParserStruct* parser)
{
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(
        parser, [](XML_Parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
            return int(XML_STATUS_ERROR);
        });
    // The library's default factor, stated here on purpose.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
}

void TParserStop::Stop(const QString& reason)
{
    if (FStopped)
        return;
    FStopped = true;
    FReason = reason;
    XML_StopParser(FParser, XML_FALSE);
}

bool ParseWholeDocument(XML_ParserStruct* parser, const QByteArray& bytes)
{
    constexpr qsizetype Piece = 1 << 30;
    for (qsizetype at = 0;; at += Piece) {
        const qsizetype n = std::min(Piece, bytes.size() - at);
        const bool last = at + n == bytes.size();
        if (XML_Parse(parser, bytes.constData() + at, int(n), last) != XML_STATUS_OK)
            return false;
        if (last)
            return true;
    }
}
