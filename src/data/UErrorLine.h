#pragma once

#include <QByteArray>
#include <QString>
#include <string>

// The text of the line a parse error points at, taken from the bytes the reader
// has already read: a file is read once, so a pipe or device is never opened a
// second time. Only bytes the parser may still report an error in are kept, plus
// the start of the line they begin in.
class TErrorLine {
public:
    // The file's bytes, in order.
    void Append(const char* data, qsizetype size);
    // No error will be reported before offset; the bytes before it go.
    void Forget(qint64 offset);
    // The first 40 characters of the line (ended by CR, LF or CR LF) that holds
    // the byte at offset, decoded as the parser reads the file.
    QString LineAt(qint64 offset, const QByteArray& declaredEncoding) const;
    // Up to the first four bytes of the file.
    const std::string& FirstBytes() const { return FFirstBytes; }

private:
    // Where the last line break before index begins, or -1.
    qsizetype LastBreakBefore(qsizetype index) const;
    bool IsBreakAt(qsizetype index) const;

    std::string FFirstBytes; // the file's first bytes, to tell its encoding
    int FUnit = 1;           // bytes per code unit: 2 in UTF-16
    bool FBigEndian = false;

    qint64 FStart = 0; // file offset of FBytes[0]
    std::string FBytes;
    // The beginning of the line FBytes starts in, as far as it lies before FStart.
    qint64 FHeadStart = 0;
    std::string FHead;
};
