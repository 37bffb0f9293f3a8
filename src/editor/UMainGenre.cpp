// Genre import of the main window.
#include "editor/UMain.h"

#include "genre/UConnect.h"
#include "data/UGenreList.h"
#include "data/UStrStrings.h"
#include "ui/UDialogs.h"

#include <QAction>

void TfrmMain::StealfromTelkastOverWriteExecute()
{
    if (MessageDlg(QStringLiteral("This will overwrite all Genre definitions. Are you Sure?"), TMsgDlgType::mtWarning,
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes)
        ImportGenres(true);
}

void TfrmMain::StealGenrefromTelkastFillinmissingExecute()
{
    ImportGenres(false);
}

void TfrmMain::ImportGenres(bool OverwriteAll)
{
    const QString list = GetViewerGenreList();
    if (list.isEmpty())
        return;
    auto before = FTo->Clone();
    ApplyGenreLines(*FTo, SplitGenreLines(list), FGenreFirst, FGenreLast, OverwriteAll);
    ToGroupChanged(GenreSection);
    RecordTableStep(QStringLiteral("Import Genre"), std::move(before));
    SelectGroupByName(GenreSection);
    acSave->setEnabled(true);
}
