#include "exchange/UPoFile.h"

#include "data/ULingridError.h"

#include <QFile>
#include <QTemporaryFile>
#include <csetjmp>
#include <gettext-po.h>
#include <string>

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
QByteArray HeaderValue(const QString& value)
{
    return value.simplified().toUtf8();
}

QByteArray HeaderText(const TExchangeHeader& header)
{
    return "Project-Id-Version: " + HeaderValue(header.Original) + "\n" +
           "Language: " + HeaderValue(header.TargetLanguage) + "\n" +
           "MIME-Version: 1.0\n"
           "Content-Type: text/plain; charset=UTF-8\n"
           "Content-Transfer-Encoding: 8bit\n"
           "X-Source-Language: " + HeaderValue(header.SourceLanguage) + "\n";
}

void InsertMessage(po_message_iterator_t at, const char* context, const QByteArray& id, const QByteArray& text,
                   const char* comment)
{
    po_message_t message = po_message_create();
    if (context)
        po_message_set_msgctxt(message, context);
    po_message_set_msgid(message, id.constData());
    po_message_set_msgstr(message, text.constData());
    if (comment)
        po_message_set_comments(message, comment);
    po_message_insert(at, message);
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

} // namespace

void WritePoFile(const QString& path, const std::vector<TExchangeUnit>& units, const TExchangeHeader& header)
{
    QTemporaryFile temporary;
    if (!temporary.open())
        throw ELingridError(QStringLiteral("Cannot create a temporary file: %1").arg(temporary.errorString()));
    temporary.close();

    po_file_t file = po_file_create();
    po_message_iterator_t at = po_message_iterator(file, nullptr);
    InsertMessage(at, nullptr, QByteArray(""), HeaderText(header), nullptr);
    for (const TExchangeUnit& unit : units) {
        const QByteArray id = unit.Id().toUtf8();
        if (unit.Source.isEmpty())
            InsertMessage(at, id.constData(), id, unit.Target.toUtf8(),
                          "The reference text is empty; msgid holds the entry's id instead.");
        else
            InsertMessage(at, id.constData(), unit.Source.toUtf8(), unit.Target.toUtf8(), nullptr);
    }
    po_message_iterator_free(at);
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());
    QString error;
    const bool written = RunGuarded([&] { po_file_write(file, temporaryName.constData(), &Handler); }, error);
    po_file_free(file);
    if (!written)
        throw ELingridError(QStringLiteral("Cannot write file \"%1\": %2").arg(path, error));
    if (!temporary.open())
        throw ELingridError(QStringLiteral("Cannot read back file \"%1\": %2").arg(path, temporary.errorString()));
    WriteExchangeFile(path, temporary.readAll());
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
