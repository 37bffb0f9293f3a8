#pragma once

#include <QString>
#include <memory>

class QFont;
class QTextDocument;

// Reads a help file into a new document whose default font is the given one.
// The encoding comes from a byte-order mark (UTF-16 little- or big-endian,
// UTF-8), else it is the system's 8-bit encoding; the mark is not part of the
// text. RTF is shown formatted, anything else as plain text. Throws
// "Cannot open file "<full path>". <reason>" when the file cannot be read
// (an empty path included) and "Failed to Load Stream" when the content is
// neither RTF nor text. A configured path's '\' is read as '/'.
std::unique_ptr<QTextDocument> LoadHelpDocument(const QString& path, const QFont& font);
