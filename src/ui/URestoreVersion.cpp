/*
 * Builds a dialog that lists the kept previous versions of a translation with their time and size,
 * and previews the texts in which a chosen version differs. Selecting a row calls ShowPreview,
 * which loads that version from its file and compares it with the open translation through
 * DiffTables. The preview then shows at most PreviewRows rows. Restore is enabled only once the
 * chosen version has loaded; the caller reads the choice back through Chosen after exec.
 */
#include "ui/URestoreVersion.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UTableChanges.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("Restore Previous Version");

// Rows enough to judge a version by; a longer list would only slow the choice.
constexpr int PreviewRows = 1000;

// Room that window managers take beside the title for the icon and buttons.
constexpr int TitleBarRoom = 200;

struct TPreviewRow {
    QString Id;
    QString Then;
    QString Now;
};

// The texts that differ between the open translation and the version.
QList<TPreviewRow> DifferingTexts(const TStrStrings& now, const TStrStrings& then)
{
    QList<TPreviewRow> rows;
    // Adds every entry of the open translation's section s, with the version's column left empty.
    const auto allOf = [&](int s) {
        const TEntryList& entries = now.EntriesAt(s);
        for (int e = 0; e < entries.Count(); ++e)
            rows.append({now.SectionName(s) + u'/' + entries.NameAt(e), {}, entries.ValueAt(e)});
    };
    for (const TTableChange& change : DiffTables(now, then)) {
        switch (change.Kind) {
        // The change carries the version's text; the text now is looked up in the open
        // translation.
        case TTableChange::SetEntry:
            rows.append({change.Section + u'/' + change.Name, change.Value, now.GetValue(change.Section, change.Name)});
            break;
        // A dropped section lists each entry it holds now, with sections matched by NamesMatch and
        // the version's column left empty.
        case TTableChange::DropSection:
            for (int s = 0; s < now.SectionCount(); ++s)
                if (NamesMatch(now.SectionName(s), change.Section))
                    allOf(s);
            break;
        // Clearing everything lists every entry of every section now.
        case TTableChange::ClearAll:
            for (int s = 0; s < now.SectionCount(); ++s)
                allOf(s);
            break;
        }
    }
    return rows;
}

} // namespace

TfrmRestoreVersion::TfrmRestoreVersion(const QString& fileName, const QList<TBackup>& versions,
                                       const TStrStrings& current, QWidget* parent)
    : QDialog(parent), FVersions(versions), FCurrent(current)
{
    setWindowTitle(Title);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Previous versions of ") + fileName + u':', this);
    lbVersions = new QListWidget(this);
    for (const TBackup& version : versions)
        lbVersions->addItem(QStringLiteral("%1  (%2)").arg(QLocale().toString(version.Time, QLocale::ShortFormat),
                                                          QLocale().formattedDataSize(version.Size)));
    // The list grows no taller than six rows plus its frame above and below, leaving the space to
    // the preview.
    lbVersions->setMaximumHeight(lbVersions->sizeHintForRow(0) * 6 + 2 * lbVersions->frameWidth());
    caption->setBuddy(lbVersions);
    lblPreview = new QLabel(this);
    lblPreview->setWordWrap(true);
    tvPreview = new QTreeWidget(this);
    tvPreview->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("This version"), QStringLiteral("Now")});
    tvPreview->setRootIsDecorated(false);
    tvPreview->setUniformRowHeights(true);
    tvPreview->header()->setStretchLastSection(true);
    tvPreview->setColumnWidth(0, 180);
    tvPreview->setColumnWidth(1, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    btnRestore = buttons->addButton(QStringLiteral("&Restore"), QDialogButtonBox::AcceptRole);
    btnRestore->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected before setCurrentRow(0) at the end, so the first version's preview is shown as the
    // dialog opens.
    connect(lbVersions, &QListWidget::currentRowChanged, this, &TfrmRestoreVersion::ShowPreview);
    connect(lbVersions, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(caption);
    layout->addWidget(lbVersions);
    layout->addWidget(lblPreview);
    layout->addWidget(tvPreview, 1);
    layout->addWidget(buttons);

    // The whole title shows, whatever the window manager puts beside it.
    setMinimumWidth(QFontMetrics(font()).horizontalAdvance(Title) + TitleBarRoom);
    resize(std::max(minimumWidth(), 640), 440);
    lbVersions->setCurrentRow(0);
}

int TfrmRestoreVersion::Chosen() const
{
    // This is -1 when no row is current, as QListWidget gives.
    return lbVersions->currentRow();
}

void TfrmRestoreVersion::ShowPreview(int index)
{
    tvPreview->clear();
    // Restore stays disabled for an index out of range and for a version that cannot be read.
    btnRestore->setEnabled(false);
    if (index < 0 || index >= FVersions.size())
        return;
    TStrStrings version;
    try {
        // The version is loaded from its file on every selection; nothing is kept between choices.
        version.LoadFromFile(FVersions[index].Path);
    } catch (const ELingridError& e) {
        lblPreview->setText(QStringLiteral("This version cannot be read: ") + MessageWithPlace(e));
        return;
    }
    btnRestore->setEnabled(true);
    const QList<TPreviewRow> rows = DifferingTexts(FCurrent, version);
    // For 1500 differing texts the label reads "1500 texts differ from the open translation; the
    // first 1000:", and only 1000 items are made.
    if (rows.isEmpty())
        lblPreview->setText(QStringLiteral("The same texts as the open translation."));
    else if (rows.size() == 1)
        lblPreview->setText(QStringLiteral("1 text differs from the open translation:"));
    else if (rows.size() <= PreviewRows)
        lblPreview->setText(QStringLiteral("%1 texts differ from the open translation:").arg(rows.size()));
    else
        lblPreview->setText(QStringLiteral("%1 texts differ from the open translation; the first %2:")
                                .arg(rows.size())
                                .arg(PreviewRows));
    QList<QTreeWidgetItem*> items;
    // Items are collected first and added in one call rather than inserted row by row.
    for (const TPreviewRow& row : rows.mid(0, PreviewRows))
        items.append(new QTreeWidgetItem({row.Id, row.Then, row.Now}));
    tvPreview->addTopLevelItems(items);
}
