/*
 * Maps class identifiers to session bus names and back, and asks the bus daemon for its list of
 * names and for the owner of a name. Every call goes through CallBus, so no call starts a service
 * and none waits longer than BusCallTimeoutMs. RunningObjectBus supplies the connection that the
 * other functions take.
 */
#include "genre/URunningObjects.h"

#include "data/ULingridError.h"

namespace {

const QString BusService = QStringLiteral("org.freedesktop.DBus");
const QString BusPath = QStringLiteral("/org/freedesktop/DBus");

// The method is called on the bus daemon's own service, path and interface, with the arguments in
// their given order.
QDBusMessage CallBusDaemon(const QDBusConnection& bus, const QString& method, const QVariantList& arguments = {})
{
    QDBusMessage call = QDBusMessage::createMethodCall(BusService, BusPath, BusService, method);
    call.setArguments(arguments);
    return CallBus(bus, call);
}

// Only the digits and the capitals A to F pass, so a name spelt with lower-case hex is not taken
// for an active object's name.
bool IsUpperHex(QStringView text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

}

QString ActiveObjectBusName(const QUuid& classId)
{
    // The identifier's 16 bytes give the 32 hex digits after the prefix.
    return ActiveObjectBusPrefix + QString::fromLatin1(classId.toRfc4122().toHex()).toUpper();
}

QString DisplayNameOfBusName(const QString& busName)
{
    const QStringView hex = QStringView(busName).mid(ActiveObjectBusPrefix.size());
    // Any name other than the prefix followed by exactly 32 upper-case digits is listed unchanged.
    if (!busName.startsWith(ActiveObjectBusPrefix) || hex.size() != 32 || !IsUpperHex(hex))
        return busName;
    return u'!' + QUuid::fromRfc4122(QByteArray::fromHex(hex.toLatin1())).toString(QUuid::WithBraces).toUpper();
}

QDBusConnection RunningObjectBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw ELingridError(QStringLiteral("The D-Bus session bus cannot be reached: %1").arg(bus.lastError().message()));
    return bus;
}

std::optional<QStringList> RunningObjectDisplayNames(const QDBusConnection& bus)
{
    const QDBusMessage reply = CallBusDaemon(bus, QStringLiteral("ListNames"));
    // Anything but a reply carrying one string array counts as no list, for example an error reply
    // or a timeout.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.signature() != u"as")
        return std::nullopt;
    QStringList names = reply.arguments().constFirst().toStringList();
    for (QString& name : names)
        name = DisplayNameOfBusName(name);
    return names;
}

QString GetActiveObject(const QDBusConnection& bus, const QUuid& classId)
{
    const QString name = ActiveObjectBusName(classId);
    const QDBusMessage reply = CallBusDaemon(bus, QStringLiteral("GetNameOwner"), {name});
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw ELingridError(QStringLiteral("No object is registered as active under %1: %2")
                                .arg(DisplayNameOfBusName(name), reply.errorMessage()));
    return reply.arguments().value(0).toString();
}

QDBusMessage CallBus(const QDBusConnection& bus, QDBusMessage call)
{
    call.setAutoStartService(false);
    return bus.call(call, QDBus::Block, BusCallTimeoutMs);
}
