// Reading PO files through libgettextpo.
#include "exchange/UPoFile.h"

#include "data/ULingridError.h"
#include "data/URegularFile.h"
#include "exchange/UCharset.h"

#include <QUrl>
#include <cerrno>
#include <cstdlib>
#include <gettext-po.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// libgettextpo reports errors through a handler without user data; the first
// error is kept here. The handler returns even from the fatal report: while
// reading, the library makes that only after the whole file is parsed, when
// returning lets it free its parse state and hand back what it read, which
// the caller then frees.
thread_local std::string FirstError;

void Record(int severity, const char* filename, size_t lineno, const char* text)
{
    if (severity == PO_SEVERITY_WARNING || !FirstError.empty())
        return;
    if (filename && lineno != size_t(-1))
        FirstError = "line " + std::to_string(lineno) + ": ";
    FirstError += text ? text : "unknown error";
    while (!FirstError.empty() && FirstError.back() == '\n')
        FirstError.pop_back();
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

// Frees what the library read, on every path. libgettextpo (0.21) leaves
// each message's msgctxt out when it frees the file, but frees it when it is
// set anew: setting none first frees it.
struct TPoFileFree {
    void operator()(po_file_t file) const
    {
        for (const char* const* domain = po_file_domains(file); *domain; ++domain) {
            po_message_iterator_t messages = po_message_iterator(file, *domain);
            while (po_message_t message = po_next_message(messages))
                po_message_set_msgctxt(message, nullptr);
            po_message_iterator_free(messages);
        }
        po_file_free(file);
    }
};
using TPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, TPoFileFree>;

struct TFree {
    void operator()(char* s) const { std::free(s); }
};

[[noreturn]] void Refuse(const QString& name, const QString& reason)
{
    throw ELingridError(QStringLiteral("\"%1\" %2").arg(name, reason));
}

// Parses bytes, which libgettextpo reads from a file of their own in memory.
TPoFile ParsePo(const QByteArray& bytes, const QString& name)
{
    const int fd = memfd_create("po", MFD_CLOEXEC);
    if (fd < 0)
        throw std::bad_alloc();
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ::close(fd);
            throw std::bad_alloc();
        }
        done += n;
    }
    FirstError.clear();
    TPoFile file(po_file_read(("/proc/self/fd/" + std::to_string(fd)).c_str(), &Handler));
    ::close(fd);
    if (!file)
        Refuse(name, QStringLiteral("cannot be read"));
    if (!FirstError.empty())
        Refuse(name, QStringLiteral("is not a PO file: ") + QString::fromStdString(FirstError));
    return file;
}

// The charset the header declares; "CHARSET" is the placeholder of a template.
QByteArray DeclaredCharset(const char* header)
{
    const std::unique_ptr<char, TFree> contentType(header ? po_header_field(header, "Content-Type") : nullptr);
    const QByteArray value(contentType.get());
    const qsizetype at = value.toLower().indexOf("charset=");
    const QByteArray charset = at < 0 ? QByteArray() : value.mid(at + 8).trimmed();
    return charset.isEmpty() || charset.toUpper() == "CHARSET" ? QByteArray("UTF-8") : charset;
}

QString HeaderField(const char* header, const char* field)
{
    const std::unique_ptr<char, TFree> value(header ? po_header_field(header, field) : nullptr);
    return QString::fromUtf8(value.get()).trimmed();
}

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode() | 0x20; // letters in lower case; digits stay digits
    const int value = u >= u'0' && u <= u'9' ? u - u'0' : u >= u'a' && u <= u'f' ? u - u'a' + 10 : base;
    return value < base ? value : -1;
}

// The line of the first NUL the text holds, as a character or as an escape
// in a quoted string ("\0", "\x00"), outside comments; 0 when there is none.
// gettext would end the string there.
qsizetype NulLine(QStringView text)
{
    qsizetype line = 1;
    bool inString = false, inComment = false, lineStart = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\0')
            return line;
        if (c == u'\n') {
            ++line;
            inString = inComment = false;
            lineStart = true;
            continue;
        }
        inComment = inComment || (lineStart && c == u'#');
        lineStart = lineStart && c.isSpace();
        if (inComment)
            continue;
        if (c == u'"') {
            inString = !inString;
        } else if (inString && c == u'\\' && i + 1 < text.size()) {
            // An octal escape has up to three digits, a hexadecimal one any number.
            const bool hex = text[i + 1] == u'x';
            const int base = hex ? 16 : 8;
            const qsizetype digitsFrom = hex ? i + 2 : i + 1;
            qsizetype j = digitsFrom;
            bool zero = true;
            for (; j < text.size() && (hex || j < digitsFrom + 3); ++j) {
                const int digit = DigitValue(text[j], base);
                if (digit < 0)
                    break;
                zero = zero && digit == 0;
            }
            if (j > digitsFrom && zero)
                return line;
            i = std::max(i + 1, j - 1);
        }
    }
    return 0;
}

// A UTF-16 file as UTF-8 with its charset declaration to match, since
// libgettextpo reads only encodings that keep ASCII as it is.
QByteArray FromUtf16(const QByteArray& bytes, const QString& name)
{
    std::optional<QString> text = TCharsetDecoder("UTF-16").Decode(bytes);
    if (!text)
        Refuse(name, QStringLiteral("is not valid UTF-16"));
    const qsizetype at = text->indexOf(QLatin1String("charset="), 0, Qt::CaseInsensitive);
    if (at >= 0) {
        qsizetype end = at + 8;
        while (end < text->size() && !text->at(end).isSpace() && text->at(end) != u'\\' && text->at(end) != u'"')
            ++end;
        text->replace(at + 8, end - at - 8, QLatin1String("UTF-8"));
    }
    return text->toUtf8();
}

bool IsUtf8Name(QByteArray charset)
{
    return charset.toUpper().replace('-', "").replace('_', "") == "UTF8";
}

class TMessageDecoder {
public:
    TMessageDecoder(const QByteArray& charset, const QString& name) : FDecoder(charset), FName(name)
    {
        if (!FDecoder.Valid())
            Refuse(name, QStringLiteral("is in the charset \"%1\", which this system does not know")
                             .arg(QString::fromLatin1(charset)));
    }
    const TCharsetDecoder& Decoder() const { return FDecoder; }
    // A string of a message; an escape can make bytes the charset does not allow.
    QString Text(const char* s, const QString& id) const
    {
        std::optional<QString> text = FDecoder.Decode(s ? QByteArrayView(s) : QByteArrayView());
        if (!text)
            Refuse(FName, QStringLiteral("holds a text in message \"%1\" that is not valid in its charset").arg(id));
        return *text;
    }

private:
    TCharsetDecoder FDecoder;
    QString FName;
};

// The id a translation tool wrote as the message's only "#:" reference,
// percent-encoded and with "+" for a space; none when there is no such one.
std::optional<QString> ReferenceId(po_message_t message, const TMessageDecoder& decode, const QString& msgid)
{
    const po_filepos_t only = po_message_filepos(message, 0);
    if (!only || po_message_filepos(message, 1) || po_filepos_start_line(only) != size_t(-1))
        return std::nullopt;
    QString reference = decode.Text(po_filepos_file(only), msgid);
    reference.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(reference.toUtf8());
}

TImportedUnit Unit(po_message_t message, const TMessageDecoder& decode)
{
    const char* context = po_message_msgctxt(message);
    const char* rawMsgid = po_message_msgid(message);
    const QString msgid = decode.Text(rawMsgid, QString::fromLatin1(rawMsgid));
    TImportedUnit unit;
    if (context)
        unit.Id = decode.Text(context, msgid);
    else
        unit.Id = ReferenceId(message, decode, msgid).value_or(msgid);
    unit.Source = context && msgid == unit.Id ? QString() : msgid;
    if (po_message_msgid_plural(message)) {
        unit.State = TUnitState::Plural;
        unit.Target = decode.Text(po_message_msgstr_plural(message, 0), unit.Id);
    } else {
        unit.State = po_message_is_fuzzy(message) ? TUnitState::Draft : TUnitState::Finished;
        unit.Target = decode.Text(po_message_msgstr(message), unit.Id);
    }
    return unit;
}

} // namespace

TImportedFile ReadPoText(const QByteArray& input, const QString& name)
{
    QByteArray bytes = input;
    QByteArray charset; // as the byte order mark says
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
        charset = "UTF-8";
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        bytes = FromUtf16(bytes, name);
        charset = "UTF-8";
    }
    const TPoFile file = ParsePo(bytes, name);
    TImportedFile result;
    const char* const* domains = po_file_domains(file.get());
    for (const char* const* domain = domains; *domain; ++domain) {
        // A copy of the header's text, which the caller frees.
        const std::unique_ptr<char, TFree> headerCopy(const_cast<char*>(po_file_domain_header(file.get(), *domain)));
        const char* header = headerCopy.get();
        const QByteArray declared = DeclaredCharset(header);
        if (!charset.isEmpty() && !IsUtf8Name(declared))
            Refuse(name, QStringLiteral("starts with a byte order mark but declares the charset \"%1\"")
                             .arg(QString::fromLatin1(declared)));
        const QByteArray used = charset.isEmpty() ? declared : charset;
        const TMessageDecoder decode(used, name);
        // The whole file in the first header's charset, so that a bad byte
        // or a NUL is named by its line.
        if (domain == domains) {
            qsizetype bad = 0;
            const std::optional<QString> text = decode.Decoder().Decode(bytes, &bad);
            if (!text)
                Refuse(name, QStringLiteral("is not valid %1 at line %2")
                                 .arg(QString::fromLatin1(used))
                                 .arg(LineAt(bytes, bad)));
            if (const qsizetype line = NulLine(*text))
                Refuse(name, QStringLiteral("holds a NUL character at line %1, which no text can hold").arg(line));
        }
        const QString language = HeaderField(header, "Language");
        if (!language.isEmpty() && !result.TargetLanguages.contains(language))
            result.TargetLanguages << language;
        const std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, void (*)(po_message_iterator_t)>
            messages(po_message_iterator(file.get(), *domain), po_message_iterator_free);
        while (po_message_t message = po_next_message(messages.get())) {
            if (po_message_is_obsolete(message) || (!po_message_msgctxt(message) && !*po_message_msgid(message)))
                continue;
            result.Units.push_back(Unit(message, decode));
        }
    }
    return result;
}

TImportedFile ReadPoFile(const QString& path)
{
    return ReadPoText(ReadRegularFile(path), path);
}
