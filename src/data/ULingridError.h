#pragma once

#include <QString>
#include <exception>

// The one error type of the program: a message for the user. Commands that do
// not catch it end, and the window's guard shows the message in the standard
// error box.
class ELingridError : public std::exception {
public:
    explicit ELingridError(QString message) : FMessage(std::move(message)), FUtf8(FMessage.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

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
