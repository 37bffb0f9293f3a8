/*
 * Picks an exchange file's format from its leading bytes and sends reading and writing to the PO
 * or XLIFF code by format. Reading loads the whole file first, then detection and parsing both run
 * over those bytes.
 */
#include "exchange/UExchangeFile.h"

#include "data/URegularFile.h"
#include "exchange/UPoFile.h"
#include "exchange/UXliffFile.h"

TExchangeFormat DetectExchangeFormat(QByteArrayView bytes)
{
    // The first character that is not white space, in UTF-16 (by its byte
    // order mark) or else in an encoding that keeps ASCII.
    qsizetype at = 0, step = 1, offset = 0;
    // A UTF-8 mark is skipped. After a UTF-16 mark each character takes two bytes and only one
    // byte of each is read: at offset 0 after FF FE and at offset 1 after FE FF, so "\xFF\xFE<\0"
    // finds '<' at byte 2. Empty or all-white input ends as PO.
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        at = 3;
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        at = 2;
        step = 2;
        offset = bytes[0] == '\xFF' ? 0 : 1;
    }
    for (; at + offset < bytes.size(); at += step) {
        const char c = bytes[at + offset];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        return c == '<' ? TExchangeFormat::Xliff : TExchangeFormat::Po;
    }
    return TExchangeFormat::Po;
}

TImportedFile ReadExchangeFile(const QString& path, std::optional<TExchangeFormat> format)
{
    const QByteArray bytes = ReadRegularFile(path);
    if (format.value_or(DetectExchangeFormat(bytes)) == TExchangeFormat::Po)
        return ReadPoText(bytes, path);
    return ReadXliffText(bytes, path);
}

void WriteExchangeFile(const QString& path, TExchangeFormat format, const TExchangeUnits& units,
                       const TExchangeHeader& header)
{
    switch (format) {
    case TExchangeFormat::Xliff:
        return WriteXliffFile(path, units, header);
    case TExchangeFormat::Xliff2:
        return WriteXliff2File(path, units, header);
    case TExchangeFormat::Po:
        return WritePoFile(path, units, header);
    }
}
