#include "ui/UHelpText.h"

#include "data/ULingridError.h"
#include "settings/UStrings.h"
#include "ui/URtfReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTextDocument>

namespace {

QByteArray ReadHelpFile(const QString& path)
{
    const auto cannotOpen = [](const QString& fullPath, const QString& reason) {
        return ELingridError(QStringLiteral("Cannot open file \"%1\". %2").arg(fullPath, reason));
    };
    if (path.isEmpty())
        throw cannotOpen(QString(), QStringLiteral("No file name specified"));
    const QString fileSystemPath = ToFileSystemPath(path);
    QFile file(fileSystemPath);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw cannotOpen(QFileInfo(fileSystemPath).absoluteFilePath(), file.errorString());
    return content;
}

struct TBomText {
    bool HasBom = false;
    QString Text;
};

TBomText DecodeByBom(const QByteArray& content)
{
    const auto decode = [&](QStringDecoder::Encoding encoding, qsizetype bomLength) {
        QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
        return TBomText{true, decoder.decode(QByteArrayView(content).sliced(bomLength))};
    };
    if (content.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE, 2);
    if (content.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE, 2);
    if (content.startsWith("\xEF\xBB\xBF"))
        return decode(QStringDecoder::Utf8, 3);
    return {};
}

std::unique_ptr<QTextDocument> NewDocument(const QFont& font)
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    document->setDefaultFont(font);
    return document;
}

}

std::unique_ptr<QTextDocument> LoadHelpDocument(const QString& path, const QFont& font)
{
    const QByteArray content = ReadHelpFile(path);
    const TBomText bomText = DecodeByBom(content);

    // Without a mark the bytes go to the RTF reader as they are: its "\ansicpg" decides.
    const QString rtfSource = bomText.HasBom ? bomText.Text : QString::fromLatin1(content);
    if (IsRtf(rtfSource)) {
        auto document = NewDocument(font);
        const auto chars = bomText.HasBom ? TRtfSourceChars::Unicode : TRtfSourceChars::CodePageBytes;
        if (ReadRtf(rtfSource, chars, *document))
            return document;
    }

    const QString text = bomText.HasBom ? bomText.Text : QStringDecoder(QStringDecoder::System).decode(content);
    // Text has no NUL characters; a file that does is binary, and showing it would only garble.
    if (text.contains(QChar(u'\0')))
        throw ELingridError(QStringLiteral("Failed to Load Stream"));
    auto document = NewDocument(font);
    document->setPlainText(text);
    return document;
}
