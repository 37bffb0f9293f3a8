#include "settings/UTargetMemory.h"

#include "data/ULingridError.h"
#include "data/UPrivateFiles.h"
#include "settings/UUserFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace {

// The state file of earlier versions, one letter case away from a target's
// Lingrid.ini in the same folder. It moves to the new name once; a file that
// holds anything besides target groups is none of ours and stays.
QString StateFileMovedFromOldName(const QString& folder)
{
    const QString path = folder + QStringLiteral("editor-state.ini");
    const QString old = folder + QStringLiteral("lingrid.ini");
    if (QFileInfo::exists(path) || !QFileInfo(old).isFile())
        return path;
    const QStringList groups = QSettings(old, QSettings::IniFormat).childGroups();
    if (std::all_of(groups.begin(), groups.end(), [](const QString& g) { return g.startsWith(u"target-"); }))
        QFile::rename(old, path);
    return path;
}

QString RecentName(TRecentKind kind)
{
    return kind == TRecentKind::Translations ? QStringLiteral("recentTranslations")
                                             : QStringLiteral("recentReferences");
}

}

QStringList WithRecent(QStringList list, const QString& path, int limit)
{
    list.removeAll(path);
    list.prepend(path);
    return list.mid(0, limit);
}

TTargetMemory::TTargetMemory(const QString& iniPath)
    : FSettings(std::make_unique<QSettings>(
          StateFileMovedFromOldName(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                    + QStringLiteral("/lingrid/")),
          QSettings::IniFormat))
    // A path is no settings key ('/' separates groups): the target's key names
    // the group, and the path itself is kept in it for whoever reads the file.
    , FGroup(QStringLiteral("target-") + TargetKey(iniPath))
{
    // The files worked on are the user's business; a folder that cannot be
    // made private costs no memory of them.
    try {
        MakePrivateFolder(QFileInfo(FSettings->fileName()).path());
    } catch (const ELingridError&) {
    }
    FSettings->setValue(Key(QStringLiteral("ini")), QFileInfo(iniPath).absoluteFilePath());
}

TTargetMemory::~TTargetMemory() = default;

QString TTargetMemory::Key(const QString& name) const
{
    return FGroup + u'/' + name;
}

QStringList TTargetMemory::Recent(TRecentKind kind) const
{
    return FSettings->value(Key(RecentName(kind))).toStringList();
}

void TTargetMemory::SetRecent(TRecentKind kind, const QStringList& list)
{
    FSettings->setValue(Key(RecentName(kind)), list);
    FSettings->sync();
}

void TTargetMemory::AddRecent(TRecentKind kind, const QString& path)
{
    SetRecent(kind, WithRecent(Recent(kind), QFileInfo(path).absoluteFilePath()));
}

void TTargetMemory::RemoveRecent(TRecentKind kind, const QString& path)
{
    QStringList list = Recent(kind);
    list.removeAll(path);
    SetRecent(kind, list);
}

void TTargetMemory::ClearRecent(TRecentKind kind)
{
    SetRecent(kind, {});
}

TLastSession TTargetMemory::LastSession() const
{
    TLastSession session;
    session.Translation = FSettings->value(Key(QStringLiteral("session/translation"))).toString();
    session.Reference = FSettings->value(Key(QStringLiteral("session/reference"))).toString();
    session.Group = FSettings->value(Key(QStringLiteral("session/group"))).toString();
    session.Row = FSettings->value(Key(QStringLiteral("session/row")), 0).toInt();
    return session;
}

void TTargetMemory::SetLastSession(const TLastSession& session)
{
    FSettings->setValue(Key(QStringLiteral("session/translation")), session.Translation);
    FSettings->setValue(Key(QStringLiteral("session/reference")), session.Reference);
    FSettings->setValue(Key(QStringLiteral("session/group")), session.Group);
    FSettings->setValue(Key(QStringLiteral("session/row")), session.Row);
    FSettings->sync();
}

QVariant TTargetMemory::Layout(const QString& name) const
{
    return FSettings->value(Key(QStringLiteral("layout/") + name));
}

void TTargetMemory::SetLayout(const QString& name, const QVariant& value)
{
    if (value.isValid())
        FSettings->setValue(Key(QStringLiteral("layout/") + name), value);
    else
        FSettings->remove(Key(QStringLiteral("layout/") + name));
}

QVariant TTargetMemory::Choice(const QString& name) const
{
    return FSettings->value(Key(QStringLiteral("choice/") + name));
}

void TTargetMemory::SetChoice(const QString& name, const QVariant& value)
{
    FSettings->setValue(Key(QStringLiteral("choice/") + name), value);
}
