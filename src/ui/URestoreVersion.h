#pragma once

#include "data/ULeakRegistry.h"
#include "storage/UBackups.h"

#include <QDialog>
#include <QList>

class QLabel;
class QListWidget;
class QPushButton;
class QTreeWidget;
class TStrStrings;

// Lets the user choose one of the kept previous versions of a translation,
// newest first, and shows for the chosen one which texts differ from the open
// translation. Created for one use; exec() gives Accepted when the user chose
// Restore, and then Chosen() is the index of the version in the list given.
class TfrmRestoreVersion : public QDialog, private TTracked<TfrmRestoreVersion> {
    Q_OBJECT
public:
    static constexpr const char* LeakKind = "TfrmRestoreVersion";

    // current must outlive the dialog.
    TfrmRestoreVersion(const QString& fileName, const QList<TBackup>& versions, const TStrStrings& current,
                       QWidget* parent = nullptr);

    int Chosen() const;

    QListWidget* lbVersions;
    QLabel* lblPreview;  // how many texts differ, or why the version cannot be read
    QTreeWidget* tvPreview; // ID, the text in the version, the text now
    QPushButton* btnRestore;

private:
    void ShowPreview(int index);

    QList<TBackup> FVersions;
    const TStrStrings& FCurrent;
};
