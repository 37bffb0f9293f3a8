#pragma once

#include "languages/ULanguageOverview.h"

#include <QDialog>
#include <vector>

class QTreeWidget;

// Translation > Overview: one row per language file of the target's folder,
// its share translated drawn as a bar, its errors and warnings, its rows
// whose reference changed where known, and when it was last saved; sortable
// by any column. Double-clicking a row asks for
// that translation to be opened.
class TfrmOverview : public QDialog {
    Q_OBJECT

public:
    explicit TfrmOverview(const std::vector<TLanguageSummary>& summaries, QWidget* parent = nullptr);

    QTreeWidget* lvOverview = nullptr;

signals:
    void OpenRequested(const QString& path);
};
