// The other languages of the target's folder: read in the background for the
// checks, which they vote in; the Other Languages panel, which follows the
// grid's cursor and copies a language's text into the cell; and the overview
// of every language.
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "languages/ULanguageFolder.h"
#include "languages/ULanguageLoader.h"
#include "languages/ULanguageOverview.h"
#include "languages/ULanguageSettings.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "settings/UTargetMemory.h"
#include "ui/UDialogs.h"
#include "ui/UFontWidth.h"
#include "ui/ULanguagesDock.h"
#include "ui/UOverviewWindow.h"

#include <QAction>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTreeWidget>

namespace {

const QString LanguagesDockName = QStringLiteral("LanguagesDock");

} // namespace

void TfrmMain::CreateLanguagesDisplay()
{
    // The loader is built first because the dock is built on it. The session gets its vote options
    // before any other language can arrive.
    FLanguages = new TLanguageLoader(this);
    FSession->SetVoteOptions(VoteOptions());
    dkLanguages = new TLanguagesDock(*FLanguages, this);
    addDockWidget(Qt::RightDockWidgetArea, dkLanguages);
    // Visibility comes from the target's layout memory. A missing value gives an invalid QVariant,
    // whose toBool is false, so on first use the panel starts hidden.
    dkLanguages->setVisible(Memory().Layout(LanguagesDockName).toBool());
    dkLanguages->SetHidden(LoadHiddenLanguages(IniPath()));
    // The dock's own toggle action serves as the menu action, so the menu's check mark always
    // matches the dock's visibility.
    acOtherLanguages = dkLanguages->toggleViewAction();
    acOtherLanguages->setText(QStringLiteral("Other Languages"));
    acOtherLanguages->setProperty("category", QStringLiteral("Translation"));
    acOtherLanguages->setToolTip(QStringLiteral("Shows or hides the row in the other languages of the target"));
    acOverview = NewAction(QStringLiteral("Overview"), QStringLiteral("Translation"),
                           QStringLiteral("Shows how far every language of the target is"), QKeySequence(), -1,
                           &TfrmMain::acOverviewExecute);
    // The factor belongs with the rules it tunes.
    ChecksMenu->addSeparator();
    ChecksMenu->addAction(QStringLiteral("Too-Wide &Factor..."), this, [this] { Guarded([&] { AskWideFactor(); }); });
    QMenu* menu = TranslationMenu();
    menu->addSeparator();
    AddMenuItem(menu, QStringLiteral("Other &Languages"), acOtherLanguages);
    AddMenuItem(menu, QStringLiteral("O&verview..."), acOverview);

    // Only the action's triggered signal stores visibility. A change of visibility that does not
    // come through the action is not remembered.
    connect(acOtherLanguages, &QAction::triggered, this,
            [this](bool shown) { Memory().SetLayout(LanguagesDockName, shown); });
    connect(dkLanguages, &TLanguagesDock::HiddenChanged, this,
            [this](const QStringList& languages) { SaveHiddenLanguages(IniPath(), languages); });
    connect(dkLanguages, &TLanguagesDock::CopyRequested, this,
            [this](const QString& text) { Guarded([&] { CopyLanguageText(text); }); });
    // The panel follows the grid's cursor: each change of current cell shows the new row in every
    // other language.
    connect(sgMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Guarded([&] { ShowLanguagesRow(); }); });
    TTranslationSession* session = FSession.get();
    // Each loader change gives the session the folder's tables afresh, so the checks vote with the
    // languages read so far.
    connect(FLanguages, &TLanguageLoader::Changed, this,
            [this] { Guarded([&] { FSession->SetOtherLanguages(FLanguages->Folder().Tables()); }); });
    // Save As names another file, which then is no other language.
    connect(session, &TTranslationSession::CleanChanged, this, [this] { Guarded([&] { FollowLanguages(); }); });
    // Edits, a replaced table and changed checks all redraw the panel, because each can change the
    // row's texts or the checks it shows.
    connect(session, &TTranslationSession::EntryChanged, this, [this] { Guarded([&] { ShowLanguagesRow(); }); });
    connect(session, &TTranslationSession::TableReplaced, this, [this] { Guarded([&] { ShowLanguagesRow(); }); });
    connect(session, &TTranslationSession::ChecksChanged, this, [this] { Guarded([&] { ShowLanguagesRow(); }); });
}

// The files of the folder that are no other language: this translation, its
// reference and the globalized file.
QStringList TfrmMain::NotOtherLanguages() const
{
    // The globalized path is built the same way LoadGlobalized builds it, so that file matches and
    // is left out of the other languages.
    return {FSession->FilePath(), FSession->FromPath(), GetAppFolder() + ToFileSystemPath(FGlobalizedFileName)};
}

// The other languages are read once there are rows to check and a rule
// they vote in is on, or when the panel is first shown.
void TfrmMain::FollowLanguages()
{
    // This does nothing before CreateLanguagesDisplay has made the loader, or once quitting has
    // been asked for.
    if (!FLanguages || FQuitRequested)
        return;
    // The folder is set on every call, so a changed folder, extension or file path is seen before
    // any reading starts.
    FLanguages->SetFolder(ExpandPath(FFolder), FExtension, NotOtherLanguages());
    // Reading starts only with at least one group and at least one voting rule enabled, so an
    // empty session or all-off rules read nothing.
    if (FSession->Groups().GroupCount() > 0 && VoteRulesOn(FSession->Problems().Disabled()))
        FLanguages->Start();
}

// Widths as the grid shows the texts, in its font.
TVoteOptions TfrmMain::VoteOptions() const
{
    // Widths are measured in the grid's own font, and the factor is read from the ini each time it
    // is built.
    return {FontWidth(sgMain->font()), LoadWideFactor(IniPath())};
}

void TfrmMain::ShowLanguagesRow()
{
    if (!dkLanguages || FQuitRequested)
        return;
    FollowLanguages();
    dkLanguages->SetChecks(FSession->Problems().Disabled(), FSession->Problems().Context().Vote);
    const TRowPos row = CursorRow();
    // With no entry under the cursor, all four fields of the panel are cleared rather than left
    // showing the previous row.
    if (row.Group < 0 || row.Index < 0) {
        dkLanguages->ShowRow(QString(), QString(), QString(), QString());
        return;
    }
    // The group index and entry index are resolved to a section name and an entry name, and both
    // the reference and the translation texts are looked up by those names.
    const QString section = FSession->Groups().GroupName(row.Group);
    const QString name = FSession->Groups().Names(row.Group).NameAt(row.Index);
    dkLanguages->ShowRow(section, name, FSession->From().GetValue(section, name),
                         FSession->To().GetValue(section, name));
}

void TfrmMain::CopyLanguageText(const QString& Text)
{
    // The copied text takes the same path as a suggestion or the reference text: one session step,
    // here named "Copy From Other Language".
    InsertIntoCell(Text, QStringLiteral("Copy From Other Language"));
}

void TfrmMain::acOverviewExecute()
{
    // The overview reads the folder in full by itself before the dialog opens. It does not use the
    // background loader's tables.
    TLanguageFolder folder;
    const QString globalized = GetAppFolder() + ToFileSystemPath(FGlobalizedFileName);
    // Only the globalized file is left out here, so the translation and the reference are counted
    // as languages in the overview.
    folder.SetFolder(ExpandPath(FFolder), FExtension, {globalized});
    folder.Refresh();
    folder.ReadPending();
    // Without a reference path, the globalized table and its path are passed as the reference.
    const bool withReference = !FSession->FromPath().isEmpty();
    const std::vector<TLanguageSummary> summaries =
        SummarizeLanguages(FSession->Globalized(), withReference ? FSession->From() : FSession->Globalized(),
                           withReference ? FSession->FromPath() : globalized, folder, FSession->Problems().Disabled(),
                           TVoteOptions{CharacterWidth, LoadWideFactor(IniPath())}, IniPath());
    TfrmOverview overview(summaries, this);
    // overview lives on the stack until exec() returns, so the lambda's reference to it stays
    // valid whenever the signal can fire.
    connect(&overview, &TfrmOverview::OpenRequested, this, [this, &overview](const QString& path) {
        Guarded([&] {
            // If the user keeps unsaved changes, the overview stays open and no file is opened.
            // Otherwise the dialog closes before the open.
            if (!MaybeDiscard(TDiscardQuestion::Open))
                return;
            overview.accept();
            OpenTranslation(path);
        });
    });
    overview.exec();
}

void TfrmMain::AskWideFactor()
{
    bool ok = false;
    // The factor must lie between 1 and 100 with one decimal. Cancel leaves ok false and changes
    // nothing.
    const double factor = QInputDialog::getDouble(
        this, QStringLiteral("Too-Wide Factor"),
        QStringLiteral("A translation wider than every other language is noted when it is more than this many "
                       "times as wide as the reference:"),
        LoadWideFactor(IniPath()), 1, 100, 1, &ok);
    if (!ok)
        return;
    SaveWideFactor(IniPath(), factor);
    // The new factor reaches the session only through a fresh VoteOptions, which rereads it from
    // the ini just saved.
    FSession->SetVoteOptions(VoteOptions());
}
