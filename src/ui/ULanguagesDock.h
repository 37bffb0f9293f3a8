#pragma once

#include "check/ULanguageVote.h"
#include "languages/ULanguageFolder.h"

#include <QDockWidget>
#include <QFileSystemWatcher>
#include <QThreadPool>

class QTreeWidget;
class QTreeWidgetItem;

// The Other Languages panel: the current row in every other language file of
// the target's folder, each with the language's name and an icon for what
// the checks find in that language's text (the vote of all languages, this
// translation's included). The folder is read on a worker thread when the
// panel is first shown, and read again file by file as files change on disk.
// Double-clicking a language asks for its text to be copied into the cell.
class TLanguagesDock : public QDockWidget {
    Q_OBJECT

public:
    explicit TLanguagesDock(QWidget* parent = nullptr);
    ~TLanguagesDock() override;

    QTreeWidget* lvLanguages = nullptr;

    // The folder and the files that are no other languages (the translation,
    // the reference, the globalized file). Read when the panel is shown.
    void SetFolder(const QString& folder, const QString& extension, const QStringList& skipped);
    // The row to show: its section and name, its reference and its translation.
    void ShowRow(const QString& section, const QString& name, const QString& reference, const QString& translation);
    void SetChecks(TDisabledRules disabled, const TVoteOptions& options);
    // Languages (file names without extension) left out of the list.
    void SetHidden(const QStringList& languages);
    const QStringList& Hidden() const { return FHidden; }
    const TLanguageFolder& Folder() const { return FFolder; }
    // Lists the folder again and reads what changed, unless the panel is hidden.
    void Refresh();
    // Whether files are being read.
    bool IsReading() const { return FReading; }

signals:
    void CopyRequested(const QString& text);
    void HiddenChanged(const QStringList& languages);
    // Every file listed has been read.
    void FolderRead();

private:
    void StartReading();
    void Fill();
    void ShowLanguageMenu(const QPoint& at);

    TLanguageFolder FFolder;
    QStringList FSkipped;
    QThreadPool FReader;
    QFileSystemWatcher FWatcher;
    bool FReading = false;
    QString FSection, FName, FReference, FTranslation;
    QStringList FHidden;
    TDisabledRules FDisabled;
    TVoteOptions FOptions;
};
