// The translator's own commands in "&Translation": the reference text copied
// into the translation, and the Only Problems filter with Stop at Notes.
#include "check/UCheckSettings.h"
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "find/URowTests.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"

#include <QAction>
#include <QMenu>

void TfrmMain::CreateLoopActions()
{
    const QString category = QStringLiteral("Translation");
    acCopyReference = NewAction(QStringLiteral("Copy Reference Text"), category,
                                QStringLiteral("Puts the Translate From text into the translation"),
                                Qt::CTRL | Qt::Key_B, -1, &TfrmMain::acCopyReferenceExecute);
    acOnlyProblems = NewAction(QStringLiteral("Only Problems"), category,
                               QStringLiteral("Shows only rows with errors or warnings"), {}, -1,
                               &TfrmMain::acOnlyProblemsExecute);
    acOnlyProblems->setCheckable(true);
    QMenu* menu = TranslationMenu();
    menu->addSeparator();
    AddMenuItem(menu, QStringLiteral("Cop&y Reference Text"), acCopyReference);
    AddMenuItem(menu, QStringLiteral("Only Pro&blems"), acOnlyProblems);
    sgMain->ContextActions.append(acCopyReference);
    CreateReplace();

    // Next and Previous Problem pass over rows with notes alone unless asked.
    acStopAtNotes = ChecksMenu->addAction(QStringLiteral("Stop at &Notes"));
    ChecksMenu->insertSeparator(acStopAtNotes);
    acStopAtNotes->setCheckable(true);
    acStopAtNotes->setChecked(LoadStopAtNotes(IniPath()));
    connect(acStopAtNotes, &QAction::toggled, this,
            [this](bool stop) { Guarded([&] { SaveStopAtNotes(IniPath(), stop); }); });
}

void TfrmMain::acCopyReferenceExecute()
{
    const TRowPos row = CursorRow();
    if (row.Group < 0 || row.Index < 0)
        return;
    const TGroupRows& groups = FSession->Groups();
    const QString reference
        = FSession->From().GetValue(groups.GroupName(row.Group), groups.Names(row.Group).NameAt(row.Index));
    // No reference text leaves the translation as it is rather than empty it.
    if (reference.isEmpty())
        return;
    FSession->SetEntry(row, reference);
    ShowStep(row);
}

void TfrmMain::acOnlyProblemsExecute()
{
    ApplyFilter();
}

std::function<bool(TRowPos)> TfrmMain::FilterTest() const
{
    if (acOnlyProblems->isChecked())
        return ProblemRows(FSession->Problems());
    return {};
}
