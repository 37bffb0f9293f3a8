#include "ui/UHelpText.h"

#include "data/ULingridError.h"
#include "settings/UStrings.h"
#include "ui/UHelpParagraphs.h"
#include "ui/URtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <optional>

namespace {

ELingridError CannotOpen(const QString& fullPath, const QString& reason)
{
    return ELingridError(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath, reason));
}

// Devices and pipes are never read: they may never end, or block the window.
QByteArray ReadHelpFile(const QString& path)
{
    if (path.isEmpty())
        throw CannotOpen(QString(), QStringLiteral("No file name specified"));
    const QString fileSystemPath = ToFileSystemPath(path);
    const QFileInfo info(fileSystemPath);
    if (info.exists() && !info.isFile() && !info.isDir())
        throw CannotOpen(info.absoluteFilePath(), QStringLiteral("It is not a regular file"));
    QFile file(fileSystemPath);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly)) {
        if (file.size() > THelpLoader::MaxFileSize)
            throw CannotOpen(info.absoluteFilePath(), QStringLiteral("It is larger than 64 MiB"));
        content = file.read(THelpLoader::MaxFileSize + 1); // a file that grew meanwhile is still bounded
    }
    if (file.error() != QFileDevice::NoError)
        throw CannotOpen(info.absoluteFilePath(), file.errorString());
    if (content.size() > THelpLoader::MaxFileSize)
        throw CannotOpen(info.absoluteFilePath(), QStringLiteral("It is larger than 64 MiB"));
    return content;
}

// The text after a byte-order mark; none without one.
std::optional<QString> DecodeByBom(const QByteArray& content)
{
    const auto decode = [&](QStringDecoder::Encoding encoding, qsizetype bomLength) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        return std::optional<QString>(decoder.decode(QByteArrayView(content).sliced(bomLength)));
    };
    if (content.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE, 2);
    if (content.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE, 2);
    if (content.startsWith("\xEF\xBB\xBF"))
        return decode(QStringDecoder::Utf8, 3);
    return {};
}

// Where a line break of plain text ("\r\n", "\r", "\n" or the paragraph
// separator) starts before `stop`, and its length; -1 when there is none.
qsizetype LineBreak(const QString& text, qsizetype from, qsizetype stop, qsizetype& length)
{
    for (qsizetype i = from; i < stop; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator) {
            length = c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n' ? 2 : 1;
            return i;
        }
    }
    return -1;
}

}

THelpLoader::THelpLoader(const QString& path, QTextDocument& document) : FDocument(document)
{
    const QByteArray content = ReadHelpFile(path);
    std::optional<QString> bomText = DecodeByBom(content);
    // Without a mark the bytes go to the RTF reader as they are: its "\ansicpg" decides.
    if (bomText ? IsRtf(*bomText) : content.startsWith("{\\rtf")) {
        FRtfFromBytes = !bomText;
        FText = bomText ? std::move(*bomText) : QString::fromLatin1(content);
        FRtf = std::make_unique<TRtfPieceReader>(
            FText, FRtfFromBytes ? TRtfSourceChars::CodePageBytes : TRtfSourceChars::Unicode, FDocument);
        return;
    }
    StartText(bomText ? std::move(*bomText) : QStringDecoder(QStringDecoder::System).decode(content));
}

THelpLoader::~THelpLoader() = default;

void THelpLoader::StartText(QString text)
{
    // Text has no NUL characters; a file that does is binary, and showing it would only garble.
    if (text.contains(QChar(u'\0')))
        throw ELingridError(QStringLiteral("Failed to Load Stream"));
    FText = std::move(text);
    FTextPos = 0;
}

bool THelpLoader::Step()
{
    if (!FRtf)
        return TextStep();
    switch (FRtf->Read(StepChars)) {
    case TRtfPieceReader::TResult::More: return true;
    case TRtfPieceReader::TResult::Done: FRtf.reset(); FText.clear(); return false;
    case TRtfPieceReader::TResult::Failed: break;
    }
    // Not RTF after all: the whole file again, as text.
    FRtf.reset();
    const QFont font = FDocument.defaultFont();
    FDocument.clear();
    FDocument.setDefaultFont(font);
    StartText(FRtfFromBytes ? QStringDecoder(QStringDecoder::System).decode(FText.toLatin1()) : FText);
    return TextStep();
}

bool THelpLoader::TextStep()
{
    QTextCursor cursor(&FDocument);
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    TParagraphWriter writer(cursor);
    const qsizetype stop = std::min(FTextPos + StepChars, FText.size());
    while (FTextPos < stop) {
        qsizetype breakLength = 0;
        const qsizetype lineBreak = LineBreak(FText, FTextPos, stop, breakLength);
        const qsizetype end = lineBreak < 0 ? stop : lineBreak; // a longer line goes on in the next step
        writer.InsertText(FText.sliced(FTextPos, end - FTextPos), QTextCharFormat(), QTextBlockFormat());
        if (lineBreak >= 0)
            writer.EndParagraph(QTextBlockFormat(), QTextCharFormat());
        FTextPos = end + breakLength;
    }
    cursor.endEditBlock();
    if (FTextPos < FText.size())
        return true;
    FText.clear();
    return false;
}
