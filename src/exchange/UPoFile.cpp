#include "exchange/UPoFile.h"

#include "data/ULingridError.h"
#include "exchange/UUtf8Text.h"

#include <QFile>
#include <csetjmp>
#include <gettext-po.h>
#include <initializer_list>
#include <string>
#include <string_view>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

// libgettextpo reports errors through a handler without user data, and a
// fatal error must not return into the library: the handler records the
// first error here and jumps out of the call. What the library had allocated
// for that call is lost, which only malformed input or a failed write costs.
struct TPoErrorState {
    std::jmp_buf Fatal;
    std::string Message;
};
thread_local TPoErrorState ErrorState;

void Record(int severity, const char* filename, size_t lineno, const char* text)
{
    if (severity == PO_SEVERITY_WARNING)
        return;
    if (ErrorState.Message.empty()) {
        if (filename && lineno != size_t(-1))
            ErrorState.Message = "line " + std::to_string(lineno) + ": ";
        ErrorState.Message += text ? text : "unknown error";
        while (!ErrorState.Message.empty() && ErrorState.Message.back() == '\n')
            ErrorState.Message.pop_back();
    }
    if (severity == PO_SEVERITY_FATAL_ERROR)
        std::longjmp(ErrorState.Fatal, 1);
}

void OnError(int severity, po_message_t, const char* filename, size_t lineno, size_t, int, const char* text)
{
    Record(severity, filename, lineno, text);
}

void OnError2(int severity, po_message_t, const char* filename, size_t lineno, size_t, int, const char* text,
              po_message_t, const char*, size_t, size_t, int, const char*)
{
    Record(severity, filename, lineno, text);
}

const po_xerror_handler Handler = {OnError, OnError2};

// Runs one library call that reports through Handler. False, with the
// message in error, when it reported an error.
template <class Call>
bool RunGuarded(Call call, QString& error)
{
    ErrorState.Message.clear();
    if (setjmp(ErrorState.Fatal) == 0)
        call();
    error = QString::fromStdString(ErrorState.Message);
    return error.isEmpty();
}

// A header field's value on one line.
QString HeaderValue(const QString& value)
{
    return value.simplified();
}

QString HeaderText(const TExchangeHeader& header)
{
    return QStringLiteral("Project-Id-Version: ") + HeaderValue(header.Original) + u'\n' +
           QStringLiteral("Language: ") + HeaderValue(header.TargetLanguage) + u'\n' +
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

// The first line feed in text from `from` on, or -1. Every part of every
// exported text is searched, most of them short: inline, 8 units at a time.
qsizetype FindLineFeed(QStringView text, qsizetype from)
{
    const char16_t* s = text.utf16();
    const qsizetype size = text.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16(u'\n');
    for (; i + 8 <= size; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(units, lineFeed)))
            return i + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    for (; i < size; ++i)
        if (s[i] == u'\n')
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
        const qsizetype at = FindLineFeed(*part, from);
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

bool IsUtf8Charset(const char* header)
{
    char* contentType = header ? po_header_field(header, "Content-Type") : nullptr;
    const QByteArray value = QByteArray(contentType).toLower();
    std::free(contentType);
    const qsizetype at = value.indexOf("charset=");
    const QByteArray charset = at < 0 ? QByteArray() : value.mid(at + 8).trimmed();
    // "CHARSET" is the placeholder of a template; ASCII is a part of UTF-8.
    return charset.isEmpty() || charset == "utf-8" || charset == "charset" || charset == "ascii";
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
    units.ForEach([&](const TExchangeUnitView& unit) {
        try {
            po.Raw("\n");
            if (unit.Source.isEmpty())
                po.Raw("# The reference text is empty; msgid holds the entry's id instead.\n");
            PoString(po, "msgctxt", {unit.Section, u"/", unit.Name});
            if (unit.Source.isEmpty())
                PoString(po, "msgid", {unit.Section, u"/", unit.Name});
            else
                PoString(po, "msgid", {unit.Source});
            PoString(po, "msgstr", {unit.Target});
        } catch (const TUnwritableCharacter& bad) {
            throw ELingridError(QStringLiteral("Cannot export \"%1\": it holds the character %2, which PO "
                                               "cannot carry.")
                                    .arg(RowId(unit.Section.toString(), unit.Name.toString()), CodeText(bad.Code)));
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
    WriteExchangeFile(path, [&](TUtf8Text& text) { EncodePo(text, units, header); });
}

std::vector<TImportedUnit> ReadPoFile(const QString& path)
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly))
            throw ELingridError(QStringLiteral("Cannot open file \"%1\": %2").arg(path, probe.errorString()));
    }
    const QByteArray name = QFile::encodeName(path);
    po_file_t volatile file = nullptr;
    QString error;
    if (!RunGuarded([&] { file = po_file_read(name.constData(), &Handler); }, error)) {
        if (file)
            po_file_free(file);
        throw ELingridError(QStringLiteral("\"%1\" is not a PO file: %2").arg(path, error));
    }
    std::vector<TImportedUnit> units;
    bool utf8 = true;
    for (const char* const* domain = po_file_domains(file); *domain && utf8; ++domain) {
        utf8 = IsUtf8Charset(po_file_domain_header(file, *domain));
        po_message_iterator_t it = po_message_iterator(file, *domain);
        while (po_message_t message = po_next_message(it)) {
            const char* context = po_message_msgctxt(message);
            const char* id = po_message_msgid(message);
            if (po_message_is_obsolete(message) || (!context && *id == '\0'))
                continue;
            const char* text = po_message_msgstr(message);
            units.push_back({QString::fromUtf8(context ? context : id), QString::fromUtf8(text ? text : "")});
        }
        po_message_iterator_free(it);
    }
    po_file_free(file);
    if (!utf8)
        throw ELingridError(QStringLiteral("\"%1\" is not in UTF-8; convert it first, for example with "
                                           "msgconv --to-code=UTF-8.")
                                .arg(path));
    return units;
}
