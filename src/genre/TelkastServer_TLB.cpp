/*
 * Talks to the running viewer over D-Bus, with CallViewer sending each method call and turning
 * error replies and replies of the wrong signature into ELingridError. TTelkast finds the viewer's
 * owner through the running-object registry and checks by introspection that its main object
 * carries the viewer's interface. Only then does it hold an ITelkast bound to that owner. ITelkast
 * hands out ValueReader objects on the same connection and owner, each naming the object path the
 * viewer replied with.
 */
#include "genre/TelkastServer_TLB.h"

#include "data/ULingridError.h"
#include "genre/URunningObjects.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QXmlStreamReader>
#include <utility>

namespace {

const QString IntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");

[[noreturn]] void ThrowInterfaceNotSupported()
{
    throw ELingridError(QStringLiteral("Interface not supported"));
}

// Calls a method of the viewer and gives back its reply, which must carry the
// given signature. An object that lacks the interface or method counts as not
// supporting it.
QDBusMessage CallViewer(const QDBusConnection& bus, const QString& owner, const QString& path,
                        const QString& interface, const QString& method, const QVariantList& arguments,
                        const QString& replySignature)
{
    QDBusMessage call = QDBusMessage::createMethodCall(owner, path, interface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = CallBus(bus, call);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString error = reply.errorName();
        // A missing interface, method or object all map to one "not supported" error, which keeps
        // a viewer of the wrong kind apart from a call that failed inside it.
        if (error == QDBusError::errorString(QDBusError::UnknownInterface)
            || error == QDBusError::errorString(QDBusError::UnknownMethod)
            || error == QDBusError::errorString(QDBusError::UnknownObject))
            ThrowInterfaceNotSupported();
        throw ELingridError(QStringLiteral("%1.%2 failed: %3").arg(interface, method, reply.errorMessage()));
    }
    // The signature check lets callers read arguments().constFirst() without further checks; Quit
    // passes an empty signature, so its reply must carry no arguments.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != replySignature)
        throw ELingridError(QStringLiteral("%1.%2 gave an unexpected answer").arg(interface, method));
    return reply;
}

// Whether introspection data lists the interface for the object itself (not
// for one of its children).
bool IntrospectionHasInterface(const QString& xml, const QString& interface)
{
    QXmlStreamReader reader(xml);
    // The root node element sits at depth 1, so its own interface elements are at depth 2; a child
    // node's interfaces sit at depth 3 and are ignored.
    int depth = 0;
    // Malformed XML ends the loop as well, and the interface then counts as not listed.
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 2 && reader.name() == u"interface" && reader.attributes().value(QLatin1String("name")) == interface)
                return true;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

}

// ---- ValueReader

ValueReader::ValueReader(QDBusConnection bus, QString owner, QString path)
    : FBus(std::move(bus)), FOwner(std::move(owner)), FPath(std::move(path))
{
}

QString ValueReader::ReadValue(const QString& name) const
{
    const QDBusMessage reply = CallViewer(FBus, FOwner, FPath, ValueReaderInterface, QStringLiteral("ReadValue"),
                                          {name}, QStringLiteral("s"));
    return reply.arguments().constFirst().toString();
}

// ---- ITelkast

ITelkast::ITelkast(QDBusConnection bus, QString owner) : FBus(std::move(bus)), FOwner(std::move(owner)) {}

ValueReader ITelkast::GetValueReader() const
{
    const QDBusMessage reply = CallViewer(FBus, FOwner, TelkastObjectPath, ITelkastInterface,
                                          QStringLiteral("GetValueReader"), {}, QStringLiteral("o"));
    // The reader is addressed at the same bus and owner as this object, with the path the viewer
    // gave in its reply.
    return ValueReader(FBus, FOwner, reply.arguments().constFirst().value<QDBusObjectPath>().path());
}

void ITelkast::Quit() const
{
    CallViewer(FBus, FOwner, TelkastObjectPath, ITelkastInterface, QStringLiteral("Quit"), {}, QString());
}

// ---- TTelkast

TTelkast::TTelkast(QObject* owner) : QObject(owner) {}

TTelkast::~TTelkast()
{
    // Only ELingridError is caught, so it cannot escape the destructor; Disconnect has already
    // cleared the interface before the quit call can throw.
    try {
        Disconnect();
    } catch (const ELingridError&) {
        // A viewer that fails to quit is let go all the same.
    }
}

void TTelkast::Connect()
{
    if (FDefaultInterface)
        return;
    const QDBusConnection bus = RunningObjectBus();
    const QString owner = GetActiveObject(bus, CLSID_Telkast);
    // With no viewer registered as active, the object stays unconnected without an error;
    // DefaultInterface reports that afterwards.
    if (owner.isEmpty())
        return;
    const QDBusMessage introspection = CallViewer(bus, owner, TelkastObjectPath, IntrospectableInterface,
                                                  QStringLiteral("Introspect"), {}, QStringLiteral("s"));
    // An owner that does not expose the viewer's interface is refused before anything is kept, so
    // FDefaultInterface is only ever set for a checked owner.
    if (!IntrospectionHasInterface(introspection.arguments().constFirst().toString(), ITelkastInterface))
        ThrowInterfaceNotSupported();
    FDefaultInterface.emplace(bus, owner);
}

void TTelkast::Disconnect()
{
    // Let go first, so that a failed quit command still leaves us disconnected.
    const std::optional<ITelkast> telkast = std::exchange(FDefaultInterface, std::nullopt);
    if (telkast && AutoQuit)
        telkast->Quit();
}

const ITelkast& TTelkast::DefaultInterface()
{
    // Connect may return without attaching, hence the second check below.
    if (!FDefaultInterface)
        Connect();
    if (!FDefaultInterface)
        throw ELingridError(QStringLiteral(
            "DefaultInterface is NULL. Component is not connected to Server. You must call \"Connect\" or "
            "\"ConnectTo\" before this operation"));
    return *FDefaultInterface;
}

ValueReader TTelkast::GetValueReader()
{
    return DefaultInterface().GetValueReader();
}
