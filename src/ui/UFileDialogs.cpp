#include "ui/UFileDialogs.h"

#include "ui/USeam.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QUrl>

namespace {

class TRealFileDialogs : public TFileDialogs {
public:
    QString Execute(TOpenDialog& dialog) override
    {
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }
};

using TFileDialogSeam = TSeam<TFileDialogs, TRealFileDialogs>;

}

void SetFileDialogs(TFileDialogs* dialogs)
{
    TFileDialogSeam::Installed() = dialogs;
}

TOpenDialog::TOpenDialog(QWidget* parent) : QFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::AnyFile);
    FStandardPlaces = sidebarUrls();
}

bool TOpenDialog::Execute(const QString& initialDir, const QString& filter, const QStringList& places)
{
    FInitialDir = initialDir;
    FFilter = filter;
    FPlaces = places;
    QList<QUrl> sidebar = FStandardPlaces;
    for (const QString& place : places)
        sidebar.append(QUrl::fromLocalFile(place));
    setSidebarUrls(sidebar);
    setNameFilter(filter);
    setDirectory(initialDir);
    if (!FFileName.isEmpty())
        selectFile(FFileName);
    const QString chosen = TFileDialogSeam::Current().Execute(*this);
    if (chosen.isEmpty())
        return false;
    FFileName = chosen;
    return true;
}

QLineEdit* TOpenDialog::NameEdit() const
{
    return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// The offered name is selected, as file dialogs do, so that a typed name
// replaces it instead of being appended to it.
void TOpenDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    if (QLineEdit* name = NameEdit())
        name->selectAll();
}

// Enter on a typed name closes the dialog while the name's completion list
// still shows; left open, the list would stay over the main window and take
// its keys.
void TOpenDialog::hideEvent(QHideEvent* event)
{
    QFileDialog::hideEvent(event);
    if (QLineEdit* name = NameEdit(); name && name->completer())
        name->completer()->popup()->hide();
}
