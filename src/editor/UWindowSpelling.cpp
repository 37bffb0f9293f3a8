/*
 * Ties one speller to the main window. It adds Check Spelling and Spelling Language to the
 * Translation menu, a status panel for notes, and callbacks on the grid for wavy stretches and the
 * editor's context menu. Update picks the language from the per-file setting (or the choice made
 * for an unsaved table), else from the file's name, and replaces the speller only when its
 * dictionary changes. UseSpeller hands the new speller to the session, the editor's highlighter
 * and the grid. Accepted words pass through Learnt, so the editor, grid and session spell again,
 * and every slot runs its work inside Guarded.
 */
#include "editor/UWindowSpelling.h"

#include "check/UCheckSettings.h"
#include "data/ULingridError.h"
#include "editor/UCellEditorText.h"
#include "editor/UMain.h"
#include "editor/USpellHighlighter.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "spell/USpellLanguage.h"
#include "spell/USpeller.h"
#include "ui/UDialogs.h"
#include "ui/UStatusPanel.h"

#include <QActionGroup>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>

namespace {

// The most corrections asked of the speller for one context menu.
constexpr int SuggestionCount = 8;

// "Deutsch (Deutschland)", the way a speaker of the language names it.
QString LanguageTitle(const QString& code)
{
    // A locale with no native name falls back to the code itself.
    const QLocale locale(code);
    QString title = locale.nativeLanguageName();
    if (title.isEmpty())
        return code;
    // The first letter is raised, since native names may start in lower case.
    title[0] = title[0].toUpper();
    // Only a code with a territory part, such as "de_DE", gets the territory in brackets; "de"
    // gives the language alone.
    if (code.contains(u'_') && !locale.nativeTerritoryName().isEmpty())
        title += QStringLiteral(" (") + locale.nativeTerritoryName() + u')';
    return title;
}

} // namespace

TWindowSpelling::TWindowSpelling(TfrmMain& window) : QObject(&window), FWindow(window)
{
    QMenu* menu = window.TranslationMenu();
    menu->addSeparator();
    acCheckSpelling = menu->addAction(QStringLiteral("Check &Spelling"));
    acCheckSpelling->setObjectName(QStringLiteral("acCheckSpelling"));
    acCheckSpelling->setCheckable(true);
    acCheckSpelling->setChecked(LoadCheckSpelling(IniPath()));
    acCheckSpelling->setStatusTip(QStringLiteral("Underlines the words the spelling dictionary does not know"));
    // SetCheckSpelling saves the setting on every toggle.
    connect(acCheckSpelling, &QAction::toggled, this, [this](bool on) { Guarded([&] { SetCheckSpelling(on); }); });
    LanguageMenu = menu->addMenu(QStringLiteral("Spelling &Language"));
    // The menu is refilled each time it opens, so it follows the current file name and installed
    // dictionaries.
    connect(LanguageMenu, &QMenu::aboutToShow, this, [this] { Guarded([&] { FillLanguageMenu(); }); });

    NotePanel = new TStatusPanel(window.StatusBar1);
    NotePanel->setObjectName(QStringLiteral("SpellingPanel"));
    window.StatusBar1->addWidget(NotePanel);
    // The panel stays hidden until ShowNote gets a non-empty note.
    NotePanel->hide();

    window.sgMain->OnWavyStretches = [this](int col, int row) { return GridStretches(col, row); };
    window.sgMain->OnEditorMenu = [this](TCellEditor* editor, const QPoint& pos, QMenu* menu) {
        return EditorMenuEntries(editor, pos, menu);
    };
    // The grid opens its editor on the new cell before this runs.
    connect(window.sgMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Guarded([&] { AttachToEditor(); }); });
    TTranslationSession& session = window.Session();
    // Open, New, Save As and recovery may bring another file name.
    connect(&session, &TTranslationSession::TableReplaced, this, [this] { Guarded([&] { Update(); }); });
    connect(&session, &TTranslationSession::CleanChanged, this, [this] { Guarded([&] { Update(); }); });
    // This picks the speller for the table open at start-up.
    Update();
}

TWindowSpelling::~TWindowSpelling() = default;

const TSpeller* TWindowSpelling::Speller() const
{
    return FSpeller.get();
}

QString TWindowSpelling::IniPath() const
{
    return FWindow.IniPath();
}

QString TWindowSpelling::FileName() const
{
    return FWindow.Session().FileName();
}

void TWindowSpelling::Update()
{
    const QString fileName = FileName();
    // An unsaved table uses the choice kept in memory; a saved one uses the setting stored under
    // its file name. An empty choice falls back to the language the name gives.
    QString language = fileName.isEmpty() ? FUnsavedChoice : LoadSpellingLanguage(IniPath(), fileName);
    if (language.isEmpty())
        language = SpellLanguageOfFile(fileName);
    // With checking off, or an unsaved table with no choice made, spelling is dropped without a
    // note.
    if (!acCheckSpelling->isChecked() || (fileName.isEmpty() && language.isEmpty())) {
        UseSpeller(nullptr);
        ShowNote({});
        return;
    }
    // A named file whose language is unknown gets no speller and a note saying where to choose
    // one.
    if (language.isEmpty()) {
        UseSpeller(nullptr);
        ShowNote(QStringLiteral("Spelling: choose the language of %1 in Translation > Spelling Language").arg(fileName));
        return;
    }
    const QString dictionary = SpellDictionaryFor(language);
    // A speller already using this dictionary is kept, so words taught to it this run stay
    // accepted.
    if (FSpeller && FSpeller->DictionaryName() == dictionary)
        return;
    try {
        // ForLanguage may give no speller, which only sets a note, or throw ELingridError, whose
        // message becomes the note.
        std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(language);
        ShowNote(speller ? QString()
                         : QStringLiteral("Spelling: no dictionary for %1 (%2) on this system")
                               .arg(LanguageTitle(language), language));
        UseSpeller(std::move(speller));
    } catch (const ELingridError& error) {
        UseSpeller(nullptr);
        ShowNote(QStringLiteral("Spelling: ") + error.Message());
    }
}

void TWindowSpelling::UseSpeller(std::unique_ptr<TSpeller> speller)
{
    // Going from none to none does nothing, so repeated Updates with spelling off cause no
    // repaint.
    if (!speller && !FSpeller)
        return;
    // The session lets go of the old speller before it goes.
    FWindow.Session().SetSpelling(speller.get());
    FSpeller = std::move(speller);
    if (FHighlighter)
        FHighlighter->SetSpeller(FSpeller.get());
    FWindow.sgMain->viewport()->update();
}

void TWindowSpelling::ShowNote(const QString& note)
{
    NotePanel->setText(note);
    NotePanel->setToolTip(note);
    NotePanel->setHidden(note.isEmpty());
}

// When the action's own toggle calls this, its state already matches and setChecked is skipped.
// When called directly with a new state, setChecked re-enters once through the toggle, and there
// the states match.
void TWindowSpelling::SetCheckSpelling(bool on)
{
    SaveCheckSpelling(IniPath(), on);
    if (acCheckSpelling->isChecked() != on)
        acCheckSpelling->setChecked(on);
    Update();
}

void TWindowSpelling::ChooseLanguage(const QString& language)
{
    const QString fileName = FileName();
    // An empty language means "as the file's name says", the first entry of the language menu.
    if (fileName.isEmpty())
        FUnsavedChoice = language;
    else
        SaveSpellingLanguage(IniPath(), fileName, language);
    Update();
}

void TWindowSpelling::FillLanguageMenu()
{
    LanguageMenu->clear();
    const QString fileName = FileName();
    const QString chosen = fileName.isEmpty() ? FUnsavedChoice : LoadSpellingLanguage(IniPath(), fileName);
    // The group makes the entries exclusive; it belongs to the menu.
    auto* group = new QActionGroup(LanguageMenu);
    const auto add = [&](const QString& title, const QString& language) {
        QAction* item = LanguageMenu->addAction(title);
        item->setCheckable(true);
        // An empty choice checks the first entry, whose language is QString().
        item->setChecked(language == chosen);
        item->setActionGroup(group);
        connect(item, &QAction::triggered, this, [this, language] { Guarded([&] { ChooseLanguage(language); }); });
    };
    const QString named = SpellLanguageOfFile(fileName);
    add(named.isEmpty() ? QStringLiteral("As the File's Name Says")
                        : QStringLiteral("As the File's Name Says: ") + LanguageTitle(named),
        QString());
    LanguageMenu->addSeparator();
    for (const QString& dictionary : SpellDictionaryNames())
        add(LanguageTitle(dictionary) + QStringLiteral("\t") + dictionary, dictionary);
}

QList<TTextStretch> TWindowSpelling::GridStretches(int col, int row) const
{
    QList<TTextStretch> stretches;
    // Translate To cells; the window is torn down after the grid's last paint.
    if (col != 2 || row == 0 || !FSpeller)
        return stretches;
    // Every unknown word of the cell's text becomes one stretch to underline.
    for (const TSpellWord& word : FSpeller->UnknownWords(FWindow.sgMain->Cells(col, row)))
        stretches.append({int(word.Start), int(word.Length)});
    return stretches;
}

void TWindowSpelling::AttachToEditor()
{
    TCellEditor* editor = FWindow.sgMain->InplaceEditor();
    // Returning on the same editor keeps one highlighter per editor; AttachToEditor runs on every
    // cursor move.
    if (!editor || editor == FEditor)
        return;
    FEditor = editor;
    // The highlighter belongs to the editor's document, so it goes with it, and the QPointer then
    // reads null.
    FHighlighter = new TSpellHighlighter(editor->document());
    FHighlighter->SetSpeller(FSpeller.get());
}

QList<QAction*> TWindowSpelling::EditorMenuEntries(TCellEditor* editor, const QPoint& pos, QMenu* menu)
{
    QList<QAction*> entries;
    if (!FSpeller)
        return entries;
    const QTextCursor at = editor->cursorForPosition(pos);
    const QTextBlock block = at.block();
    const int column = at.positionInBlock();
    const QList<TSpellWord> unknown = FSpeller->UnknownWords(block.text());
    const auto word = std::find_if(unknown.begin(), unknown.end(), [&](const TSpellWord& w) {
        // Both ends count, so a click just after a word's last letter still picks it: a word at 4
        // with length 3 matches columns 4 to 7.
        return w.Start <= column && column <= w.Start + w.Length;
    });
    if (word == unknown.end())
        return entries;

    const QStringList suggestions = FSpeller->Suggestions(word->Word, SuggestionCount);
    // The editor may be gone by the time an entry is triggered, so the handler checks this guarded
    // pointer first.
    QPointer<TCellEditor> target = editor;
    // The word's place in the block becomes a place in the whole document.
    const int start = block.position() + int(word->Start), length = int(word->Length);
    for (const QString& suggestion : suggestions) {
        auto* item = new QAction(suggestion, menu);
        QFont bold = item->font();
        bold.setBold(true);
        item->setFont(bold);
        connect(item, &QAction::triggered, this, [this, target, start, length, suggestion] {
            if (!target)
                return;
            const QTextDocument& text = *target->document();
            // The cell's full text is rebuilt with the suggestion in place of the word;
            // characterCount() - 1 leaves out the document's closing paragraph mark. For "a teh b"
            // with start 2, length 3 and "the", this gives "a the b" with the cursor at 5.
            const QString corrected = StoredText(text, 0, start) + suggestion
                                      + StoredText(text, start + length, text.characterCount() - 1);
            Guarded([&] {
                FWindow.InsertIntoCell(corrected, QStringLiteral("Correct Spelling"), start + int(suggestion.size()));
            });
        });
        entries.append(item);
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(QStringLiteral("(No Suggestions)"), menu);
        none->setEnabled(false);
        entries.append(none);
    }
    const QString text = word->Word;
    auto* add = new QAction(QStringLiteral("&Add to Dictionary"), menu);
    connect(add, &QAction::triggered, this, [this, text] { Guarded([&] { AddToDictionary(text); }); });
    auto* ignore = new QAction(QStringLiteral("&Ignore All"), menu);
    connect(ignore, &QAction::triggered, this, [this, text] { Guarded([&] { IgnoreAll(text); }); });
    const auto separator = [menu] {
        auto* line = new QAction(menu);
        line->setSeparator(true);
        return line;
    };
    // Separators set the dictionary entries apart from the corrections and the menu's own entries.
    entries << separator() << add << ignore << separator();
    return entries;
}

void TWindowSpelling::AddToDictionary(const QString& word)
{
    if (!FSpeller)
        return;
    try {
        FSpeller->AddToPersonalList(word);
    } catch (const ELingridError&) {
        Learnt(word); // accepted for this run all the same
        throw;
    }
    Learnt(word);
}

void TWindowSpelling::IgnoreAll(const QString& word)
{
    if (!FSpeller)
        return;
    // The word is ignored for the speller only, not stored, so it goes with the speller.
    FSpeller->Ignore(word);
    Learnt(word);
}

void TWindowSpelling::Learnt(const QString& word)
{
    // The editor, the session's checks and the grid all spell again, so the word loses its marks
    // everywhere.
    if (FHighlighter)
        FHighlighter->rehighlight();
    FWindow.Session().SpellingLearnt(word);
    FWindow.sgMain->viewport()->update();
}
