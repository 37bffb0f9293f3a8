// The main window follows its translation session: the session's signals
// repaint the tree, the grid's marks, the status bar and the headers.
#include "editor/UMain.h"

#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "ui/UDialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QTreeWidget>

void TfrmMain::ConnectSession()
{
    TTranslationSession* session = FSession.get();
    connect(session, &TTranslationSession::EntryChanged, this, [this](TRowPos row) {
        Guarded([&] {
            for (const int g : FSession->Groups().GroupsLike(row.Group))
                ShowGroup(g);
            ShowTotals();
        });
    });
    connect(session, &TTranslationSession::TableReplaced, this,
            [this](TSessionTable table) { Guarded([&] { TableReplaced(table); }); });
    // Any row's marks may differ.
    const auto showAll = [this] {
        Guarded([&] {
            ShowAllGroups();
            ShowTotals();
        });
    };
    connect(session, &TTranslationSession::ChecksChanged, this, showAll);
    connect(session, &TTranslationSession::BasisChanged, this, showAll);
    connect(session, &TTranslationSession::BasisFailed, this, [](const QString& message) {
        MessageDlg(message, TMsgDlgType::mtWarning, QMessageBox::Ok);
    });
    connect(session, &TTranslationSession::CleanChanged, this, &TfrmMain::ShowSaved);
    connect(session, &TTranslationSession::JournalFailed, this, [](const QString& message) {
        MessageDlg(message + QStringLiteral("\r\n\r\nYour changes are not protected against a crash until you "
                                            "save them."),
                   TMsgDlgType::mtWarning, QMessageBox::Ok);
    });
    connect(&session->File(), &TWatchedFile::Changed, this, [this] {
        if (isActiveWindow())
            Guarded([&] { CheckFileOnDisk(); });
    });
}

void TfrmMain::TableReplaced(TSessionTable Table)
{
    switch (Table) {
    case TSessionTable::Globalized:
        // One top-level node per group, in table order; none is current yet.
        FCurrentGroup = nullptr;
        tvGroups->clear();
        for (int g = 0; g < FSession->Groups().GroupCount(); ++g) {
            const QString name = FSession->Groups().GroupName(g);
            auto* node = new QTreeWidgetItem(tvGroups, {name});
            node->setIcon(0, ImageList2.value(0));
            // Long names that differ at the end are cut alike in a narrow tree.
            node->setToolTip(0, name);
        }
        break;
    case TSessionTable::From:
        SetTranslateFromHeader(FSession->FromPath().isEmpty() ? QStringLiteral("?")
                                                              : FileNamePart(FSession->FromPath()));
        break;
    case TSessionTable::To:
        SetTranslateToHeader(FSession->ToTitle().isEmpty() ? QStringLiteral("?") : FSession->ToTitle());
        break;
    }
    ResizeCountColumn();
    ShowAllGroups();
    ShowTotals();
}

// A column the tree fits to its contents is measured again over every group
// after each change of an item: for all groups at once it is measured once.
void TfrmMain::ShowAllGroups()
{
    QHeaderView* header = tvGroups->header();
    QList<int> fitted;
    for (int column = 0; column < header->count(); ++column) {
        if (header->sectionResizeMode(column) == QHeaderView::ResizeToContents) {
            fitted.append(column);
            header->setSectionResizeMode(column, QHeaderView::Fixed);
        }
    }
    for (int g = 0; g < tvGroups->topLevelItemCount(); ++g)
        ShowGroup(g);
    for (const int column : fitted)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void TfrmMain::ShowGroup(int Group)
{
    ShowGroupProgress(Group);
    ShowGroupProblems(Group);
    ShowGroupChanged(Group);
}

void TfrmMain::ShowTotals()
{
    ShowProgress();
    ShowProblemCounts();
    ShowChangedCount();
    ShowEditorProblems();
    sgMain->viewport()->update();
    RestartFindCount();
}

void TfrmMain::ShowSaved(bool Clean)
{
    acSave->setEnabled(!Clean);
}

void TfrmMain::ShowStep(const std::optional<TRowPos>& Row)
{
    if (!Row) {
        SelectGroup(FCurrentGroup);
        return;
    }
    SelectGroup(tvGroups->topLevelItem(Row->Group));
    if (Row->Index >= 0)
        sgMain->FocusEntry(2, Row->Index);
}
