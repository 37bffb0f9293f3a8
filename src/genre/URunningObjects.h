#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

// The session bus stands in for the table of running objects: every name on
// the bus is one entry. An object registered as active under a class
// identifier owns the name ActiveObjectBusPrefix followed by the identifier's
// 32 hexadecimal digits in upper case.
inline const QString ActiveObjectBusPrefix = QStringLiteral("org.lingrid.ActiveObject.G");

// How long one call on the bus may take before it counts as failed, so that a
// hung viewer cannot freeze the editor.
inline constexpr int BusCallTimeoutMs = 5000;

QString ActiveObjectBusName(const QUuid& classId);

// The name under which an entry is listed: "!{8-4-4-4-12}" for an active
// object's bus name, the bus name itself for any other.
QString DisplayNameOfBusName(const QString& busName);

// The session bus; raises ELingridError when no bus can be reached.
QDBusConnection RunningObjectBus();

// The display names of every entry; nothing when the bus does not list them.
std::optional<QStringList> RunningObjectDisplayNames(const QDBusConnection& bus);

// The unique bus name of the object registered as active under classId.
// Raises ELingridError when none is; never starts one. Empty when the bus
// answers without naming an owner.
QString GetActiveObject(const QDBusConnection& bus, const QUuid& classId);

// Sends call and waits for its reply at most BusCallTimeoutMs. The call never
// starts a service that is not running. The reply may be an error.
QDBusMessage CallBus(const QDBusConnection& bus, QDBusMessage call);
