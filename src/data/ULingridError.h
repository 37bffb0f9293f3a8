#pragma once

#include <QString>
#include <exception>
#include <optional>

// Where in a file an error lies, for the user to find it there.
struct TFilePlace {
    QString FileName;
    qint64 Line = 0;   // from 1; 0 when the error concerns the whole file
    qint64 Column = 0; // characters from 1; 0 when unknown
    QString Reason;    // the message without what it quotes of the file
    bool LineInMessage = false; // the message names the line already
};

// The one error type of the program: a message for the user. Commands that do
// not catch it end, and the window's guard shows the message in the standard
// error box.
class ELingridError : public std::exception {
public:
    explicit ELingridError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    ELingridError(QString message, TFilePlace place) : ELingridError(std::move(message)) { FPlace = std::move(place); }
    const QString& Message() const noexcept { return FMessage; }
    const std::optional<TFilePlace>& Place() const noexcept { return FPlace; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
    std::optional<TFilePlace> FPlace;
};

// The message, followed by the file and the line and column in it where the
// error lies within the file and the message does not name them.
QString MessageWithPlace(const ELingridError& error);

// "List index out of bounds (%d)", the message of every index error of the tables.
[[noreturn]] inline void ThrowListIndexError(qsizetype index)
{
    throw ELingridError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// The message for running out of memory while loading or printing a file.
inline QString NotEnoughMemoryMessage(const QString& fileName)
{
    return QStringLiteral("Not enough memory to load ") + fileName;
}
