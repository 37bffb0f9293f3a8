#pragma once

#include "editor/UWavyUnderline.h"

#include <QObject>
#include <QPointer>
#include <memory>

class QAction;
class QMenu;
class QPoint;
class TCellEditor;
class TSpellHighlighter;
class TSpeller;
class TStatusPanel;
class TfrmMain;

// Spelling in the main window: red waves under the words the dictionary does
// not know in the cell editor, corrections and "Add to Dictionary" / "Ignore
// All" in its context menu, Translation > "Check Spelling" and "Spelling
// Language" (both remembered per target), the spelling rule of the checks,
// and a note in the status bar when the translation cannot be spelt.
//
// The language is the one chosen for the translation's file name, else the
// one the name gives ("Deutsch.xml" is German). One speller serves the cell
// editor, the grid and the checks, so words taught to it count everywhere.
class TWindowSpelling : public QObject {
    Q_OBJECT
public:
    explicit TWindowSpelling(TfrmMain& window);
    ~TWindowSpelling() override;

    QAction* acCheckSpelling = nullptr;
    QMenu* LanguageMenu = nullptr;
    // Shown only with a note: no language, no dictionary, an unreadable word list.
    TStatusPanel* NotePanel = nullptr;

    // The speller at work; none while spelling is off or impossible.
    const TSpeller* Speller() const;

    // What the cell editor's context menu for a click at pos (viewport
    // coordinates) opens with: on a misspelt word, its corrections, "Add to
    // Dictionary" and "Ignore All"; nothing elsewhere. Owned by menu.
    QList<QAction*> EditorMenuEntries(TCellEditor* editor, const QPoint& pos, QMenu* menu);

    void SetCheckSpelling(bool on);
    // The language for the translation's file; empty for the one its name gives.
    void ChooseLanguage(const QString& language);
    void AddToDictionary(const QString& word);
    void IgnoreAll(const QString& word);

private:
    // Takes the speller the settings and the file's name ask for, if it is another.
    void Update();
    void UseSpeller(std::unique_ptr<TSpeller> speller);
    void ShowNote(const QString& note);
    // A word was accepted: what it marked is spelt again.
    void Learnt(const QString& word);
    void AttachToEditor();
    // The misspelt words of a shown Translate To cell.
    QList<TTextStretch> GridStretches(int col, int row) const;
    void FillLanguageMenu();
    QString IniPath() const;
    QString FileName() const;

    TfrmMain& FWindow;
    std::unique_ptr<TSpeller> FSpeller;
    // The language chosen for a translation without a file name yet.
    QString FUnsavedChoice;
    QPointer<TCellEditor> FEditor;
    QPointer<TSpellHighlighter> FHighlighter;
};
