#pragma once

#include "check/ULanguageVote.h"

#include <QDockWidget>

class QTreeWidget;
class TLanguageLoader;

// The Other Languages panel: the current row in every other language file of
// the target's folder, each with the language's name and an icon for what
// the checks find in that language's text (the vote of all languages, this
// translation's included), as the loader has them: the panel starts it when
// first shown, and follows what it reads. Double-clicking a language asks for
// its text to be copied into the cell.
class TLanguagesDock : public QDockWidget {
    Q_OBJECT

public:
    TLanguagesDock(TLanguageLoader& languages, QWidget* parent = nullptr);

    QTreeWidget* lvLanguages = nullptr;

    // The row to show: its section and name, its reference and its translation.
    void ShowRow(const QString& section, const QString& name, const QString& reference, const QString& translation);
    void SetChecks(TDisabledRules disabled, const TVoteOptions& options);
    // Languages (file names without extension) left out of the list.
    void SetHidden(const QStringList& languages);
    const QStringList& Hidden() const { return FHidden; }

signals:
    void CopyRequested(const QString& text);
    void HiddenChanged(const QStringList& languages);

private:
    void Fill();
    void ShowLanguageMenu(const QPoint& at);

    const TLanguageLoader& FLanguages;
    QString FSection, FName, FReference, FTranslation;
    QStringList FHidden;
    TDisabledRules FDisabled;
    TVoteOptions FOptions;
};
