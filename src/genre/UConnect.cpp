/*
 * Checks whether the viewer is registered as a running object and reads its genre list through a
 * short-lived TTelkast. Either failure is reported in an error dialog and yields an empty string.
 */
#include "genre/UConnect.h"

#include "genre/TelkastServer_TLB.h"
#include "genre/URunningObjects.h"
#include "ui/UDialogs.h"

#include <QCoreApplication>
#include <memory>

bool IsClassRunning(const QString& classIdText, const QStringList& displayNames)
{
    for (const QString& name : displayNames) {
        // The class identifier is taken from the first opening brace on; a name lacking either
        // brace never matches.
        const qsizetype p = name.indexOf(u'{');
        const qsizetype q = name.indexOf(u'}');
        if (p >= 0 && q >= 0 && QStringView(name).mid(p, q) == classIdText)
            return true;
    }
    return false;
}

bool IsClassRunning(const QString& classIdText)
{
    // A registry that gives no list counts as nothing running.
    const std::optional<QStringList> names = RunningObjectDisplayNames(RunningObjectBus());
    return names && IsClassRunning(classIdText, *names);
}

bool IsViewerRunning()
{
    // Braces and upper case give the form that is compared against the display names.
    return IsClassRunning(CLSID_Telkast.toString(QUuid::WithBraces).toUpper());
}

QString GetViewerGenreList()
{
    if (!IsViewerRunning()) {
        MessageDlg(QStringLiteral("Telkast must be running!"), TMsgDlgType::mtError, QMessageBox::Ok);
        return {};
    }
    QString result;
    bool failed = false;
    try {
        // AutoQuit stays false, so disconnecting leaves the viewer running; the unique_ptr deletes
        // the object at the end of the block even though the application is its parent.
        const auto telkast = std::make_unique<TTelkast>(QCoreApplication::instance());
        telkast->AutoQuit = false;
        telkast->AutoConnect = false;
        telkast->ConnectKind = TConnectKind::ckRunningInstance;
        telkast->Connect();
        const ValueReader reader = telkast->GetValueReader();
        result = reader.ReadValue(QStringLiteral("#genre.list"));
        telkast->Disconnect();
    } catch (...) {
        failed = true;
    }
    if (failed) {
        MessageDlg(QStringLiteral("Failed to connect to Telkast!"), TMsgDlgType::mtError, QMessageBox::Ok);
        return {};
    }
    return result;
}
