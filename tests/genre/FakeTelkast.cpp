// A stand-in for the TV viewer: registers its main object as active on the
// session bus and serves the genre list. Prints "ready" once reachable and one
// line per call it receives; SIGTERM or SIGINT make it let go of its name and end.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The well-known name the program claims on the bus; TFakeViewer.h holds the same string and
// checks its owner through it.
const QString BusName = QStringLiteral("org.lingrid.ActiveObject.G5C1F3A9E7B424D8E9A612E0B7C4D9F13");
const QString MainPath = QStringLiteral("/Telkast");
// The reader lies under MainPath, so the one virtual object registered with SubPath receives the
// calls for both paths.
const QString ReaderPath = QStringLiteral("/Telkast/ValueReader");
const QString MainInterface = QStringLiteral("org.lingrid.Telkast");
const QString ReaderInterface = QStringLiteral("org.lingrid.Telkast.ValueReader");

// One field per command-line option: List is the text ReadValue returns, and the flags choose how
// the program misbehaves.
struct TOptions {
    QString List;
    bool FailRead = false;
    bool Hang = false;
    bool VanishOnConnect = false;
    bool LackInterface = false;
};

// Qt::endl flushes the stream, so each line is written out as soon as it is logged.
void Log(const QString& line)
{
    QTextStream(stdout) << line << Qt::endl;
}

// Releases the bus name before ending, so no caller finds the name once the process is gone;
// stdout is flushed by hand because _exit runs no destructors or exit handlers.
void LetGoAndEnd(int code)
{
    QDBusConnection::sessionBus().unregisterService(BusName);
    Log(QStringLiteral("ended"));
    std::fflush(stdout);
    ::_exit(code);
}

class TFakeTelkast : public QDBusVirtualObject {
public:
    explicit TFakeTelkast(TOptions options) : FOptions(std::move(options)) {}

    // With LackInterface the main path advertises only an unrelated interface; any path other than
    // the two known ones gets no description.
    QString introspect(const QString& path) const override
    {
        if (path == MainPath)
            return FOptions.LackInterface
                ? QStringLiteral("<interface name=\"org.lingrid.Other\"><method name=\"Ping\"/></interface>")
                : QStringLiteral("<interface name=\"org.lingrid.Telkast\">"
                                 "<method name=\"GetValueReader\"><arg type=\"o\" direction=\"out\"/></method>"
                                 "<method name=\"Quit\"/></interface>");
        if (path == ReaderPath)
            return QStringLiteral("<interface name=\"org.lingrid.Telkast.ValueReader\">"
                                  "<method name=\"ReadValue\"><arg name=\"name\" type=\"s\" direction=\"in\"/>"
                                  "<arg type=\"s\" direction=\"out\"/></method></interface>");
        return {};
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QString member = message.member();
        // Every call is logged before it is answered; trimmed drops the trailing space when there
        // is no argument, giving e.g. "call /Telkast Quit".
        Log(QStringLiteral("call %1 %2 %3").arg(message.path(), member, message.arguments().value(0).toString()).trimmed());
        // With VanishOnConnect the first Introspect ends the process unanswered, so the caller
        // loses the service while attaching.
        if (member == u"Introspect" && FOptions.VanishOnConnect)
            LetGoAndEnd(0);
        // Calls on the org.freedesktop.DBus interfaces are reported as unhandled here, after being
        // logged.
        if (message.interface().startsWith(u"org.freedesktop.DBus."))
            return false;
        const QDBusMessage reply = Answer(message);
        // An invalid reply (the Hang case) sends nothing, so the caller waits until its own
        // timeout.
        if (reply.type() != QDBusMessage::InvalidMessage)
            connection.send(reply);
        // Quit ends the process only after its reply has been sent.
        if (member == u"Quit" && reply.type() == QDBusMessage::ReplyMessage)
            LetGoAndEnd(0);
        return true;
    }

private:
    // The reply to a call of the viewer's own interfaces; an invalid message
    // when the call is left unanswered.
    QDBusMessage Answer(const QDBusMessage& message) const
    {
        const QString path = message.path();
        const QString interface = message.interface();
        const QString member = message.member();
        // A call that names no interface matches any interface.
        const bool anyInterface = interface.isEmpty();
        // With LackInterface the main path's methods fall through to the UnknownMethod error
        // below.
        if (path == MainPath && !FOptions.LackInterface && (anyInterface || interface == MainInterface)) {
            if (member == u"GetValueReader")
                return message.createReply(QVariant::fromValue(QDBusObjectPath(ReaderPath)));
            if (member == u"Quit")
                return message.createReply();
        }
        // The reader path answers even with LackInterface.
        if (path == ReaderPath && (anyInterface || interface == ReaderInterface) && member == u"ReadValue") {
            // Hang is checked before FailRead, so with both set the call stays unanswered.
            if (FOptions.Hang)
                return {};
            if (FOptions.FailRead)
                return message.createErrorReply(QStringLiteral("org.lingrid.Telkast.Error.Failed"),
                                                QStringLiteral("Reading failed on purpose"));
            // Only the name "#genre.list" is known; any other name gets the UnknownValue error.
            if (message.arguments().value(0).toString() != u"#genre.list")
                return message.createErrorReply(QStringLiteral("org.lingrid.Telkast.Error.UnknownValue"),
                                                QStringLiteral("No such value"));
            return message.createReply(FOptions.List);
        }
        // Everything else, e.g. GetValueReader called on the reader path, gets UnknownMethod
        // naming the interface, member and path.
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        QStringLiteral("No method %1.%2 at %3").arg(interface, member, path));
    }

    TOptions FOptions;
};

// Signal handlers write into [1]; a notifier on [0] wakes the event loop, where the real shutdown
// runs.
int SignalPipe[2];

// Only write() is done here, which is safe inside a signal handler; letting go of the bus name
// waits for the event loop.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(SignalPipe[1], &byte, 1);
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Fake TV viewer serving #genre.list on the session bus."));
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("Serve TEXT as the genre list."),
                                  QStringLiteral("TEXT"));
    const QCommandLineOption listFile(QStringLiteral("list-file"), QStringLiteral("Serve FILE (UTF-8)."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption failRead(QStringLiteral("fail-read"), QStringLiteral("Answer ReadValue with an error."));
    const QCommandLineOption hang(QStringLiteral("hang"), QStringLiteral("Never answer ReadValue."));
    const QCommandLineOption vanish(QStringLiteral("vanish-on-connect"),
                                    QStringLiteral("End without answering when a caller attaches."));
    const QCommandLineOption lack(QStringLiteral("lack-interface"),
                                  QStringLiteral("Serve /Telkast without org.lingrid.Telkast."));
    parser.addOptions({list, listFile, failRead, hang, vanish, lack});
    parser.process(app);

    TOptions options;
    options.List = parser.value(list);
    // A list file replaces any --list text when both are given.
    if (parser.isSet(listFile)) {
        QFile file(parser.value(listFile));
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "cannot read " << file.fileName() << Qt::endl;
            return 1;
        }
        options.List = QString::fromUtf8(file.readAll());
    }
    options.FailRead = parser.isSet(failRead);
    options.Hang = parser.isSet(hang);
    options.VanishOnConnect = parser.isSet(vanish);
    options.LackInterface = parser.isSet(lack);

    // The pair exists before the handlers are installed, so a signal never writes to an unopened
    // descriptor.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return 1;
    QSocketNotifier signalNotifier(SignalPipe[0], QSocketNotifier::Read);
    // The byte is never read; the first activation ends the process, so unread data does not
    // matter.
    QObject::connect(&signalNotifier, &QSocketNotifier::activated, [] { LetGoAndEnd(0); });
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);

    QDBusConnection bus = QDBusConnection::sessionBus();
    TFakeTelkast telkast(options);
    // The object is registered before the name, so any caller that sees the name already finds
    // /Telkast served.
    if (!bus.isConnected()
        || !bus.registerVirtualObject(MainPath, &telkast, QDBusConnection::SubPath)
        || !bus.registerService(BusName)) {
        QTextStream(stderr) << "cannot register on the session bus: " << bus.lastError().message() << Qt::endl;
        return 1;
    }
    // A viewer started by the bus would otherwise outlive it.
    bus.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"), QStringLiteral("org.freedesktop.DBus.Local"),
                QStringLiteral("Disconnected"), &app, SLOT(quit()));
    // Printed only once the name is owned; TFakeViewer::Start waits for this line.
    Log(QStringLiteral("ready"));
    // The loop also ends when the bus sends Disconnected, which calls quit().
    return app.exec();
}
