// Checks of the translation against the reference: problem icons and tooltips
// in the grid, error marks in the tree, counts in the status bar, Next and
// Previous Problem, and rules switched off per target.
#include "check/UCheckSettings.h"
#include "editor/UGridModel.h"
#include "editor/UMain.h"
#include "editor/UNearestRow.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"
#include "ui/UStatusPanel.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace {

// "1 error", "2 warnings".
QString Counted(int count, const QString& one, const QString& many)
{
    return QLocale().toString(count) + u' ' + (count == 1 ? one : many);
}

QString ErrorsAndWarnings(const TCheckCounts& counts)
{
    return Counted(counts.Errors, QStringLiteral("error"), QStringLiteral("errors")) + QStringLiteral(", ")
        + Counted(counts.Warnings, QStringLiteral("warning"), QStringLiteral("warnings"));
}

// The worst severity of a row's problems (they come in rule order, not by severity).
TCheckSeverity Worst(const std::vector<TCheckProblem>& problems)
{
    TCheckSeverity worst = TCheckSeverity::Note;
    for (const TCheckProblem& problem : problems)
        worst = std::min(worst, problem.Severity);
    return worst;
}

} // namespace

void TfrmMain::CreateCheckDisplay()
{
    FSession->SetDisabledChecks(LoadDisabledChecks(IniPath()));
    const QString category = QStringLiteral("Translation");
    acNextProblem = NewAction(QStringLiteral("Next Problem"), category,
                              QStringLiteral("Goes to the next row that the checks find a problem in"),
                              Qt::CTRL | Qt::Key_F8, -1, &TfrmMain::acNextProblemExecute);
    acPreviousProblem = NewAction(QStringLiteral("Previous Problem"), category,
                                  QStringLiteral("Goes to the previous row that the checks find a problem in"),
                                  Qt::CTRL | Qt::Key_F7, -1, &TfrmMain::acPreviousProblemExecute);
    QMenu* menu = TranslationMenu();
    menu->addSeparator();
    AddMenuItem(menu, QStringLiteral("Next P&roblem"), acNextProblem);
    AddMenuItem(menu, QStringLiteral("Previous Pro&blem"), acPreviousProblem);
    ChecksMenu = menu->addMenu(QStringLiteral("&Checks"));
    for (int r = 0; r < CheckRuleCount; ++r) {
        const auto rule = TCheckRule(r);
        // A title's "&" is text, not the item's mnemonic.
        QString title = CheckRuleTitle(rule).replace(u'&', QStringLiteral("&&"));
        QAction* item = ChecksMenu->addAction(title + QStringLiteral(" (") + CheckRuleId(rule) + u')');
        item->setCheckable(true);
        item->setChecked(!FSession->Problems().Disabled()[size_t(r)]);
        connect(item, &QAction::toggled, this,
                [this, rule](bool enabled) { Guarded([&] { SetCheckEnabled(rule, enabled); }); });
    }

    ProblemsPanel = new TStatusPanel(StatusBar1);
    ProblemsPanel->setObjectName(QStringLiteral("ProblemsPanel"));
    // It shares what the fixed panels leave with the progress panel, which gets more.
    StatusBar1->addWidget(ProblemsPanel, 1);
    sgMain->Model()->TranslationMarks = [this](int entry, int role) { return ProblemMarks(entry, role); };
    // The view opens the editor on the new cell before this runs.
    connect(sgMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { Guarded([&] { ShowEditorProblems(); }); });
}

// The editor makes room for its cell's icon as it comes and goes, and
// carries the problems as its own tooltip too.
void TfrmMain::ShowEditorProblems()
{
    if (QWidget* editor = sgMain->InplaceEditor()) {
        sgMain->PlaceEditor();
        editor->setToolTip(sgMain->currentIndex().data(Qt::ToolTipRole).toString());
    }
}

void TfrmMain::ShowProblemCounts()
{
    if (!FSession->ProblemsReady()) {
        ProblemsPanel->setText(QStringLiteral("checking…"));
        ProblemsPanel->SetShorterTexts({QStringLiteral("checking…")});
        ProblemsPanel->setToolTip(QStringLiteral("The checks are going through the translation"));
        ProblemsPanel->SetShown(true);
        return;
    }
    const TCheckCounts& counts = FSession->Problems().Counts();
    ProblemsPanel->setText(ErrorsAndWarnings(counts));
    // Short of room, only the counts that are not zero.
    QStringList nonZero;
    if (counts.Errors > 0)
        nonZero.append(Counted(counts.Errors, QStringLiteral("error"), QStringLiteral("errors")));
    if (counts.Warnings > 0)
        nonZero.append(Counted(counts.Warnings, QStringLiteral("warning"), QStringLiteral("warnings")));
    ProblemsPanel->SetShorterTexts({nonZero.join(QStringLiteral(", "))});
    ProblemsPanel->setToolTip(QStringLiteral("Problems the checks find in the translation; besides, ")
                              + Counted(counts.Notes, QStringLiteral("note"), QStringLiteral("notes")));
    // A clean file leaves the room to the progress panel.
    ProblemsPanel->SetShown(counts.Errors > 0 || counts.Warnings > 0);
}

// The tree's count cell carries the error mark; the caption stays the group's name.
void TfrmMain::ShowGroupProblems(int Group)
{
    QTreeWidgetItem* item = tvGroups->topLevelItem(Group);
    if (!item || Group >= FSession->Problems().GroupCount())
        return;
    const TCheckCounts& counts = FSession->Problems().GroupCounts(Group);
    item->setData(1, GroupErrorsRole, counts.Errors > 0);
    item->setToolTip(1, counts.Errors + counts.Warnings > 0 ? ErrorsAndWarnings(counts) : QString());
}

QVariant TfrmMain::ProblemMarks(int Entry, int Role) const
{
    // The grid places its editor again while the window is torn down, after the session.
    if (!FSession)
        return {};
    const int group = FCurrentGroup ? tvGroups->indexOfTopLevelItem(FCurrentGroup) : -1;
    const std::vector<TCheckProblem>* problems = FSession->Problems().ProblemsAt(group, Entry);
    if (!problems)
        return {};
    if (Role == Qt::ToolTipRole) {
        QStringList lines;
        for (const TCheckProblem& problem : *problems)
            lines.append(CheckSeverityName(problem.Severity) + QStringLiteral(": ") + problem.Message);
        return lines.join(u'\n');
    }
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxInformation};
    return style()->standardIcon(icons[int(Worst(*problems))]);
}

void TfrmMain::acNextProblemExecute()
{
    GotoNearestProblem(TSearchDirection::Forward);
}

void TfrmMain::acPreviousProblemExecute()
{
    GotoNearestProblem(TSearchDirection::Backward);
}

// To the nearest row with a problem from the grid's cursor, passing over rows
// the filter hides, or says there is none.
void TfrmMain::GotoNearestProblem(TSearchDirection direction)
{
    if (!FCurrentGroup)
        return;
    FSession->WaitForProblems();
    const TProblemIndex& problems = FSession->Problems();
    GotoNearestShown(
        *this, [&](TRowPos from) { return problems.FindProblem(from, direction, acStopAtNotes->isChecked()); },
        direction == TSearchDirection::Forward ? QStringLiteral("No forward problem found.")
                                               : QStringLiteral("No backward problem found."));
}

void GotoNearestShown(TfrmMain& window, const std::function<std::optional<TRowPos>(TRowPos)>& next,
                      const QString& none)
{
    const TGroupRows& groups = window.Session().Groups();
    for (auto found = next(window.CursorRow()); found; found = next(*found)) {
        const QString group = groups.GroupName(found->Group);
        const std::vector<int>* shown = window.ShownRows(group);
        if (!shown || std::binary_search(shown->begin(), shown->end(), found->Index)) {
            window.GotoEntry(group, found->Index);
            return;
        }
    }
    MessageDlg(none, TMsgDlgType::mtInformation, QMessageBox::Ok);
}

void TfrmMain::SetCheckEnabled(TCheckRule Rule, bool Enabled)
{
    TDisabledRules disabled = FSession->Problems().Disabled();
    disabled[size_t(Rule)] = !Enabled;
    SaveDisabledChecks(IniPath(), disabled);
    FSession->SetDisabledChecks(disabled);
}
