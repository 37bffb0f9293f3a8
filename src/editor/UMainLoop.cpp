// The translator's own commands in "&Translation": the reference text copied
// into the translation, the filters Only Problems and Only Changed, Stop at
// Notes, and the To cell's marks of both checks and changes.
#include "check/UCheckSettings.h"
#include "data/UStrStrings.h"
#include "editor/UGridModel.h"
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
    AddMenuItem(menu, QStringLiteral("Only Pr&oblems"), acOnlyProblems);
    sgMain->ContextActions.append(acCopyReference);
    CreateReplace();
    CreateChangedDisplay();
    sgMain->Model()->TranslationMarks = [this](int entry, int role) { return RowMarks(entry, role); };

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
    if (!reference.isEmpty())
        InsertIntoCell(reference, QStringLiteral("Copy Reference Text"));
}

void TfrmMain::acOnlyProblemsExecute()
{
    ApplyFilter();
}

std::function<bool(TRowPos)> TfrmMain::FilterTest() const
{
    std::vector<TRowTest> tests;
    if (acOnlyProblems->isChecked()) {
        FSession->WaitForProblems();
        tests.push_back(ProblemRows(FSession->Problems()));
    }
    if (acOnlyChanged->isChecked())
        tests.push_back(ChangedRows(FSession->Basis()));
    return AllOf(std::move(tests));
}

// The To cell's icon: a problem's before a change of the reference; its
// tooltip tells of both.
QVariant TfrmMain::RowMarks(int Entry, int Role) const
{
    const QVariant problems = ProblemMarks(Entry, Role);
    const QVariant changed = ChangedMarks(Entry, Role);
    if (Role != Qt::ToolTipRole || !problems.isValid() || !changed.isValid())
        return problems.isValid() ? problems : changed;
    return changed.toString() + QStringLiteral("<br><br>")
           + problems.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}
