// Genre import of the main window.
#include "editor/UMain.h"

#include "data/UGenreList.h"
#include "data/UStrStrings.h"
#include "genre/UConnect.h"
#include "session/UTranslationSession.h"
#include "ui/UDialogs.h"

void TfrmMain::StealfromTelkastOverWriteExecute()
{
    // The default button is No, so pressing Enter keeps every genre definition as it is, and only
    // an explicit Yes runs the overwriting import.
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
    // An empty list from the viewer ends the import before the table is cloned, so neither the To
    // table nor the session's steps change.
    if (list.isEmpty())
        return;
    // The import edits a clone of the To table, and ReplaceTo takes it back whole under the step
    // name "Import Genre". The live table is never changed line by line.
    auto table = FSession->To().Clone();
    const int cleaned = ApplyGenreLines(*table, SplitGenreLines(list), FGenreFirst, FGenreLast, OverwriteAll);
    FSession->ReplaceTo(std::move(table), QStringLiteral("Import Genre"));
    SelectGroupByName(GenreSection);
    // cleaned counts the names left out for control characters. For example, 2 shows "2 genre
    // name(s) … were left out", and 0 shows no message.
    if (cleaned > 0)
        MessageDlg(QStringLiteral("%1 genre name(s) from Telkast held control characters; they were left out.")
                       .arg(cleaned),
                   TMsgDlgType::mtWarning, QMessageBox::Ok);
}
