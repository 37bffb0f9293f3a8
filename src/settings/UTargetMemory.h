#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QSettings;

// The two lists of files last worked on.
enum class TRecentKind { Translations, References };

// How many files a recent list keeps.
constexpr int RecentLimit = 8;

// path at the front of list, without an earlier copy of it, cut to limit.
QStringList WithRecent(QStringList list, const QString& path, int limit = RecentLimit);

// Where the cursor was when the editor last closed, and on which files.
struct TLastSession {
    QString Translation;
    QString Reference;
    QString Group;
    int Row = 0;
    bool IsEmpty() const { return Translation.isEmpty() && Reference.isEmpty(); }
};

// What the editor remembers of one target between runs: recent files, the last
// session and the window layout. Kept with QSettings in the user's config
// folder ($XDG_CONFIG_HOME/lingrid/editor-state.ini, the folder 0700), one group
// per target that the ini file's absolute path names.
class TTargetMemory {
public:
    explicit TTargetMemory(const QString& iniPath);
    ~TTargetMemory();

    QStringList Recent(TRecentKind kind) const;
    void AddRecent(TRecentKind kind, const QString& path);
    void RemoveRecent(TRecentKind kind, const QString& path);
    void ClearRecent(TRecentKind kind);

    TLastSession LastSession() const;
    void SetLastSession(const TLastSession& session);

    // Layout values (geometry, splitter, column widths) by name; invalid when
    // never stored. Setting an invalid value forgets it.
    QVariant Layout(const QString& name) const;
    void SetLayout(const QString& name, const QVariant& value);

    // What a dialog was last given (an export's format and languages), by name.
    QVariant Choice(const QString& name) const;
    void SetChoice(const QString& name, const QVariant& value);

private:
    QString Key(const QString& name) const;
    void SetRecent(TRecentKind kind, const QStringList& list);
    std::unique_ptr<QSettings> FSettings;
    QString FGroup;
};
