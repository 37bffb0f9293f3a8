// Import from and export for translation tools: XLIFF 1.2 and 2.0 and PO.
#include "editor/UMain.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "exchange/UExchangeFile.h"
#include "exchange/UImportPlan.h"
#include "exchange/ULanguageTag.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"
#include "settings/UTargetMemory.h"
#include "storage/UFileNames.h"
#include "ui/UDialogs.h"
#include "ui/UExportDialog.h"
#include "ui/UFileDialogs.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace {

// The label handed to the session's ReplaceTo along with the imported target, so the whole import
// is recorded as one named step.
const QString ImportStep = QStringLiteral("Import Translations");

// How many lines of each list the report box shows before it only counts the rest.
constexpr qsizetype ListedAtMost = 25;

// Builds one titled block for the report box. A list with no lines gives an empty string, so the
// caller can append it unconditionally. Otherwise the block is a blank line, the heading with a
// colon, then at most ListedAtMost lines, and a count of the rest. For example, 30 lines show the
// first 25 followed by "… and 5 more".
QString Listed(const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    QString text = QStringLiteral("\r\n\r\n") + heading + u':';
    for (qsizetype i = 0; i < std::min(lines.size(), ListedAtMost); ++i)
        text += QStringLiteral("\r\n") + lines[i];
    if (lines.size() > ListedAtMost)
        text += QStringLiteral("\r\n… and %1 more").arg(lines.size() - ListedAtMost);
    return text;
}

// Joins the file path, the report's summary, the ID of each planned update and the notes on what
// was not imported. A list with nothing in it adds nothing to the text, because Listed returns
// empty for it.
QString ReportText(const QString& path, const TImportReport& report)
{
    QStringList updated;
    for (const TImportUpdate& update : report.Updates)
        updated << update.Id;
    return path + QStringLiteral("\r\n\r\n") + report.Summary() + Listed(QStringLiteral("Updated"), updated)
        + Listed(QStringLiteral("Not imported"), report.Notes());
}

} // namespace

// Both commands are created under the File category and put on the given menu. The open dialog is
// created here as well, and acImportTranslationsExecute dereferences it, so this must run before
// that command can fire.
void TfrmMain::AddExchangeCommands(QMenu* menu)
{
    const QString file = QStringLiteral("File");
    acImportTranslations =
        NewAction(QStringLiteral("Import Translations..."), file,
                  QStringLiteral("Takes the finished translations of an XLIFF or PO file"), {}, -1,
                  &TfrmMain::acImportTranslationsExecute);
    acExportForTools = NewAction(QStringLiteral("Export for Translation Tools..."), file,
                                 QStringLiteral("Writes the translation as an XLIFF or PO file"), {}, -1,
                                 &TfrmMain::acExportForToolsExecute);
    AddMenuItem(menu, QStringLiteral("&Import Translations..."), acImportTranslations);
    AddMenuItem(menu, QStringLiteral("&Export for Translation Tools..."), acExportForTools);
    dlgImport = new TOpenDialog(this);
    dlgImport->setObjectName(QStringLiteral("dlgImport"));
}

void TfrmMain::acImportTranslationsExecute()
{
    // The dialog opens in the translation folder, expanded and converted to a file-system path.
    // When the user cancels, nothing is read.
    if (dlgImport->Execute(ToFileSystemPath(ExpandPath(FFolder)),
                           QStringLiteral("Translation tool files (*.xlf *.xliff *.po)")))
        ImportTranslations(dlgImport->FileName());
}

// The file is read and planned before anything changes. Any ELingridError raised while reading or
// planning shows the path and reason and returns at once, so the open translation is left as it
// was.
void TfrmMain::ImportTranslations(const QString& path)
{
    TImportReport report;
    try {
        // Options keep their defaults except Reference. Reference stays null when no reference
        // file is open, so no text is judged against another source.
        TImportOptions options;
        // Against the open reference: a text translated from another source is stale.
        options.Reference = FSession->FromPath().isEmpty() ? nullptr : &FSession->From();
        report = PlanImport(ReadExchangeFile(path).Units, FSession->Globalized(), FSession->To(), options);
    } catch (const ELingridError& e) {
        MessageDlg(QStringLiteral("Could not import file:\r\n") + path + QStringLiteral("\r\n\r\n")
                       + ErrorMessage(e) + QStringLiteral("\r\n\r\nNothing was imported."),
                   TMsgDlgType::mtError, QMessageBox::Ok);
        return;
    }
    // When no unit of the file matches the globalized file, the report is shown as an error and
    // the target stays untouched.
    if (report.NothingMatches()) {
        MessageDlg(ReportText(path, report)
                       + QStringLiteral("\r\n\r\nNo unit of this file matches the globalized file; nothing was "
                                        "imported."),
                   TMsgDlgType::mtError, QMessageBox::Ok);
        return;
    }
    // The import is applied only to a clone of the target, which then replaces it in one step. The
    // current group is selected again afterwards so the grid shows the imported texts. A report
    // with only notes skips this but is still shown below.
    if (!report.Updates.empty()) {
        std::unique_ptr<TStrStrings> imported = FSession->To().Clone();
        ApplyImport(report, *imported);
        FSession->ReplaceTo(std::move(imported), ImportStep);
        SelectGroup(FCurrentGroup);
    }
    MessageDlg(ReportText(path, report), TMsgDlgType::mtInformation, QMessageBox::Ok);
}

// The languages come from the names of the files when they are named after
// one ("Deutsch.xml"), else from the last export of this target.
TExportChoice TfrmMain::ProposedExport()
{
    TTargetMemory& memory = Memory();
    // Takes the file name without its last suffix and asks for a language tag. When the name
    // yields none, it falls back to the choice remembered under the given key.
    const auto languageOf = [&](const QString& fileName, const QString& remembered) {
        const QString tag = LanguageTagOfName(QFileInfo(fileName).completeBaseName());
        return tag.isEmpty() ? memory.Choice(remembered).toString() : tag;
    };
    TExportChoice choice;
    // The remembered integer is cast back to the enum. It must therefore use the same numbering
    // that acExportForToolsExecute stores with int(choice.Format).
    choice.Format = TExchangeFormat(memory.Choice(QStringLiteral("export/format")).toInt());
    choice.SourceLanguage = languageOf(FSession->FromPath(), QStringLiteral("export/source"));
    choice.TargetLanguage = languageOf(FSession->FileName(), QStringLiteral("export/target"));
    // The proposed file goes in the translation folder and is named after the translation, or
    // "translation" when it has no name. PO gets .po and any other format gets .xlf, so a
    // translation Deutsch.xml exported as PO is proposed as Deutsch.po.
    const QString name = QFileInfo(FSession->FileName()).completeBaseName();
    choice.Path = QDir(ToFileSystemPath(ExpandPath(FFolder)))
                      .filePath((name.isEmpty() ? QStringLiteral("translation") : name)
                                + (choice.Format == TExchangeFormat::Po ? QStringLiteral(".po")
                                                                        : QStringLiteral(".xlf")));
    return choice;
}

void TfrmMain::acExportForToolsExecute()
{
    TfrmExport dialog(ProposedExport(), this);
    // A cancelled dialog stores nothing. Only an accepted choice is remembered, and ProposedExport
    // offers it next time.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const TExportChoice choice = dialog.Choice();
    TTargetMemory& memory = Memory();
    memory.SetChoice(QStringLiteral("export/format"), int(choice.Format));
    memory.SetChoice(QStringLiteral("export/source"), choice.SourceLanguage);
    memory.SetChoice(QStringLiteral("export/target"), choice.TargetLanguage);
    ExportForTools(choice);
}

void TfrmMain::ExportForTools(const TExportChoice& choice)
{
    // The translation counts as saved only when it has a name and no unsaved changes. Only then is
    // the file's modification time passed as the revision; otherwise the header gets a null
    // QDateTime. The header's file name is the translation's, or the globalized file's when the
    // translation has none.
    const bool saved = !FSession->FileName().isEmpty() && !FSession->IsModified();
    // The revision is the saved file's, else now.
    const TExchangeHeader header{choice.SourceLanguage, choice.TargetLanguage,
                                 QFileInfo(FSession->FileName().isEmpty() ? FGlobalizedFileName
                                                                          : FSession->FileName())
                                     .fileName(),
                                 saved ? QFileInfo(FSession->FilePath()).lastModified() : QDateTime()};
    try {
        // Units come from the globalized, reference and target tables together. The success
        // message gives their count, and an error while building or writing shows only the path
        // and reason.
        const TExchangeUnits units(FSession->Globalized(), FSession->From(), FSession->To());
        WriteExchangeFile(choice.Path, choice.Format, units, header);
        MessageDlg(QStringLiteral("%1 units written to %2.").arg(units.Count()).arg(choice.Path),
                   TMsgDlgType::mtInformation, QMessageBox::Ok);
    } catch (const ELingridError& e) {
        MessageDlg(QStringLiteral("Could not write file:\r\n") + choice.Path + QStringLiteral("\r\n\r\n")
                       + ErrorMessage(e),
                   TMsgDlgType::mtError, QMessageBox::Ok);
    }
}
