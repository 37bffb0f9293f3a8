#pragma once

#include "data/ULeakRegistry.h"

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

// The class identifier under which the viewer registers its main object as active.
inline const QUuid CLSID_Telkast{0x5C1F3A9E, 0x7B42, 0x4D8E, 0x9A, 0x61, 0x2E, 0x0B, 0x7C, 0x4D, 0x9F, 0x13};

inline const QString TelkastObjectPath = QStringLiteral("/Telkast");
inline const QString ITelkastInterface = QStringLiteral("org.lingrid.Telkast");
inline const QString ValueReaderInterface = QStringLiteral("org.lingrid.Telkast.ValueReader");

// The viewer's value reader, an object of the viewer's bus connection.
// Failed calls raise ELingridError.
class ValueReader {
public:
    ValueReader(QDBusConnection bus, QString owner, QString path);
    QString ReadValue(const QString& name) const;

private:
    QDBusConnection FBus;
    QString FOwner;
    QString FPath;
};

// The viewer's main object, addressed at the unique bus name of the viewer
// that was attached, so a viewer started later is never reached by mistake.
// Failed calls raise ELingridError.
class ITelkast {
public:
    ITelkast(QDBusConnection bus, QString owner);
    ValueReader GetValueReader() const;
    void Quit() const;

private:
    QDBusConnection FBus;
    QString FOwner;
};

enum class TConnectKind { ckRunningInstance };

// Wrapper of the viewer's main object: attaches to the running viewer only,
// never starts one.
class TTelkast : public QObject, private TTracked<TTelkast> {
public:
    static constexpr const char* LeakKind = "TTelkast";

    explicit TTelkast(QObject* owner);
    ~TTelkast() override;
    TTelkast(const TTelkast&) = delete;
    TTelkast& operator=(const TTelkast&) = delete;

    // Disconnecting asks the viewer to quit first.
    bool AutoQuit = false;
    // Connect as soon as loaded from a form description; components are only
    // created in code here, so callers connect when they choose.
    bool AutoConnect = false;
    TConnectKind ConnectKind = TConnectKind::ckRunningInstance;

    // Attaches to the viewer registered as active; does nothing when attached.
    void Connect();
    // Sends the quit command when AutoQuit is set, then lets the viewer go.
    void Disconnect();
    // The attached main object; connects first when needed.
    const ITelkast& DefaultInterface();
    ValueReader GetValueReader();

private:
    std::optional<ITelkast> FDefaultInterface;
};
