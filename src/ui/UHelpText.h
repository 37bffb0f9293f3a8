#pragma once

#include <QString>
#include <memory>

class QTextDocument;
class TRtfPieceReader;

// Puts a help file into a document piece by piece, so that a large file never
// holds the window for long. The file is read and checked when the loader is
// made; each Step adds about StepChars more characters of it.
//
// The encoding comes from a byte-order mark (UTF-16 little- or big-endian,
// UTF-8), else it is the system's 8-bit encoding; the mark is not part of the
// text. RTF is shown formatted, anything else as plain text. A configured
// path's '\' is read as '/'.
class THelpLoader {
public:
    static constexpr qint64 MaxFileSize = qint64(64) << 20;
    static constexpr qsizetype StepChars = 32768;

    // Throws "Cannot open file "<full path>". <reason>" when the file cannot be
    // read (an empty path, a file that is not a regular one and one larger than
    // MaxFileSize included) and "Failed to Load Stream" when the content is
    // neither RTF nor text. The document, empty and with its default font set,
    // outlives the loader.
    THelpLoader(const QString& path, QTextDocument& document);
    ~THelpLoader();

    // Adds the next piece; false once the whole file is in. RTF that cannot be
    // read starts over as plain text, which may throw "Failed to Load Stream".
    bool Step();

private:
    void StartText(QString text);
    bool TextStep();

    QTextDocument& FDocument;
    QString FText; // the RTF source or the plain text
    std::unique_ptr<TRtfPieceReader> FRtf;
    bool FRtfFromBytes = false; // FText holds the file's bytes as Latin-1
    qsizetype FTextPos = 0;
};
