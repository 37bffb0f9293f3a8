// Writing PO files.
#include "exchange/UPoFile.h"

#include "check/UTextMarks.h"
#include "data/ULingridError.h"
#include "exchange/UUtf8Text.h"

#include <initializer_list>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// A header field's value on one line.
QString HeaderValue(const QString& value)
{
    return value.simplified();
}

// The fields msgfmt --check-header asks for; who translates is not known here,
// which gettext accepts as an empty value. Without plural messages there are
// no Plural-Forms to give.
QString HeaderText(const TExchangeHeader& header)
{
    const QDateTime revised = (header.Revised.isValid() ? header.Revised : QDateTime::currentDateTime()).toUTC();
    return QStringLiteral("Project-Id-Version: ") + HeaderValue(header.Original) + u'\n' +
           QStringLiteral("PO-Revision-Date: ") + revised.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
           QStringLiteral("+0000\n"
                          "Last-Translator: \n"
                          "Language-Team: \n"
                          "Language: ") +
           HeaderValue(header.TargetLanguage) + u'\n' +
           QStringLiteral("MIME-Version: 1.0\n"
                          "Content-Type: text/plain; charset=UTF-8\n"
                          "Content-Transfer-Encoding: 8bit\n"
                          "X-Source-Language: ") +
           HeaderValue(header.SourceLanguage) + u'\n';
}

// The C escapes gettext writes; other control characters stay as they are,
// but NUL would end the string for every reader.
constexpr TEscapeTable StringEscapes(true, true,
                                     {{'\\', "\\\\"}, {'"', "\\\""}, {'\a', "\\a"}, {'\b', "\\b"},
                                      {'\f', "\\f"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\t', "\\t"},
                                      {'\v', "\\v"}, {'\0', ""}});

// The first `unit` in text from `from` on, or -1. Every part of every
// exported text is searched, most of them short: inline, 8 units at a time.
qsizetype FindUnit(QStringView text, char16_t unit, qsizetype from = 0)
{
    const char16_t* s = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(unit));
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, wanted)))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i)
        if (s[i] == unit)
            return i;
    return -1;
}

// keyword and the text that parts make up, as a quoted string. As gettext
// lays it out without wrapping: a text with a line break before its end
// starts with an empty string and continues with one string per line.
void PoString(TUtf8Text& out, std::string_view keyword, std::initializer_list<QStringView> parts)
{
    const QStringView* lastWithText = parts.begin();
    for (const QStringView* part = parts.begin(); part != parts.end(); ++part)
        if (!part->isEmpty())
            lastWithText = part;
    // The next line break in part from from on that does not end the text.
    const auto innerLineBreak = [lastWithText](const QStringView* part, qsizetype from) {
        const qsizetype at = FindUnit(*part, u'\n', from);
        return at >= 0 && (part != lastWithText || at + 1 < part->size()) ? at : -1;
    };
    bool multiLine = false;
    for (const QStringView* part = parts.begin(); part != parts.end() && !multiLine; ++part)
        multiLine = innerLineBreak(part, 0) >= 0;
    out.Raw(keyword);
    out.Raw(multiLine ? " \"\"\n\"" : " \"");
    if (!multiLine) {
        // Most texts are one line: their parts go whole, without a second search.
        for (const QStringView& part : parts)
            out.Escaped(part, StringEscapes);
    } else {
        for (const QStringView* part = parts.begin(); part != parts.end(); ++part) {
            qsizetype from = 0;
            for (qsizetype at = innerLineBreak(part, 0); at >= 0; at = innerLineBreak(part, from)) {
                out.Escaped(part->sliced(from, at - from), StringEscapes);
                out.Raw("\\n\"\n\"");
                from = at + 1;
            }
            out.Escaped(part->sliced(from), StringEscapes);
        }
    }
    out.Raw("\"\n");
}

QString CodeText(char16_t code)
{
    return QStringLiteral("U+%1").arg(uint(code), 4, 16, QChar(u'0')).toUpper();
}

// Whether msgfmt can check text as a C format string the way the checks of
// this program see it: at least one printf placeholder, and every other "%"
// doubled. A "%" that gettext would read with a space flag ("50% done") or a
// "%1" makes it no format string at all; so do arguments numbered with gaps
// or mixed with unnumbered ones, which gettext refuses.
bool IsCheckablePrintf(QStringView text)
{
    if (FindUnit(text, u'%') < 0)
        return false;
    TTextMarks marks;
    ScanMarks(text, marks);
    const QStringView* placeholder = marks.Placeholders.begin();
    int unnumbered = 0;
    QVarLengthArray<bool, 16> numbered;
    for (qsizetype i = text.indexOf(u'%'); i >= 0; i = text.indexOf(u'%', i + 1)) {
        while (placeholder != marks.Placeholders.end() && placeholder->data() < text.data() + i)
            ++placeholder;
        if (placeholder != marks.Placeholders.end() && placeholder->data() == text.data() + i &&
            placeholder->back().isLetter()) {
            const qsizetype dollar = placeholder->indexOf(u'$');
            if (dollar < 0) {
                ++unnumbered;
            } else {
                const int n = placeholder->sliced(1, dollar - 1).toInt();
                if (n <= 0 || n > 99)
                    return false;
                if (numbered.size() < n)
                    numbered.resize(n, false);
                numbered[n - 1] = true;
            }
            i += placeholder->size() - 1;
        } else if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
        } else {
            return false;
        }
    }
    if (!numbered.isEmpty())
        return unnumbered == 0 && std::find(numbered.begin(), numbered.end(), false) == numbered.end();
    return unnumbered > 0;
}

void EncodePo(TUtf8Text& po, const TExchangeUnits& units, const TExchangeHeader& header)
{
    try {
        PoString(po, "msgid", {});
        PoString(po, "msgstr", {HeaderText(header)});
    } catch (const TUnwritableCharacter& bad) {
        throw ELingridError(QStringLiteral("Cannot export: a language or the file name holds the character %1, "
                                           "which PO cannot carry.")
                                .arg(CodeText(bad.Code)));
    }
    TSectionRun run;
    units.ForEach([&](const TExchangeUnitView& unit) {
        try {
            run.Begins(unit);
            QString nameStorage;
            const QStringView section = run.IdPart(), name = RowIdPart(unit.Name, nameStorage);
            po.Raw("\n");
            if (unit.Source.isEmpty())
                po.Raw("# The reference text is empty; msgid holds the entry's id instead.\n");
            else if (IsCheckablePrintf(unit.Source))
                po.Raw("#, c-format\n");
            PoString(po, "msgctxt", {section, u"/", name});
            if (unit.Source.isEmpty())
                PoString(po, "msgid", {section, u"/", name});
            else
                PoString(po, "msgid", {unit.Source});
            PoString(po, "msgstr", {unit.Target});
        } catch (const TUnwritableCharacter& bad) {
            throw ELingridError(QStringLiteral("Cannot export \"%1\": it holds the character %2, which PO "
                                               "cannot carry.")
                                    .arg(RowId(unit.Section, unit.Name), CodeText(bad.Code)));
        }
    });
}

} // namespace

QByteArray PoText(const TExchangeUnits& units, const TExchangeHeader& header)
{
    TUtf8Text text;
    EncodePo(text, units, header);
    return text.Take();
}

void WritePoFile(const QString& path, const TExchangeUnits& units, const TExchangeHeader& header)
{
    StoreExchangeText(path, [&](TUtf8Text& text) { EncodePo(text, units, header); });
}
