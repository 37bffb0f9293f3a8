// The recovery journal: one record per keystroke, and recovering 10,000
// changed entries into a 500,000-entry translation (2,000 groups of 250).
#include "Bench.h"

#include "data/UStrStrings.h"
#include "storage/URecoveryJournal.h"
#include "storage/UTableChanges.h"

#include <QTemporaryDir>

LINGRID_BENCH("recovery")
{
    QTemporaryDir home;
    // Points the state folder at the temporary directory, so that whatever is kept under it during
    // the bench lands there and is removed with it.
    qputenv("XDG_STATE_HOME", home.path().toUtf8());
    const QString ini = home.filePath(QStringLiteral("Lingrid.ini"));
    const QString file = home.filePath(QStringLiteral("fi.xml"));

    TStrStrings table;
    // 2,000 groups of 250 give the 500,000 entries, each with a non-empty text, saved so that
    // recovery has a file to load.
    for (int g = 0; g < 2000; ++g)
        for (int e = 0; e < 250; ++e)
            table.SetValue(QStringLiteral("Group%1").arg(g), QStringLiteral("Entry.%1.%2").arg(g).arg(e),
                           QStringLiteral("Translated text number %1").arg(e));
    table.SaveToFile(file);

    constexpr int Keystrokes = 10000;
    auto journal = TRecoveryJournal::Start(ini, {QStringLiteral("fi.xml"), file, true, {}, file});
    QString typed;
    // One run only: typed keeps growing across the loop, one 'x' per keystroke, and each record
    // carries its last 40 characters.
    const double typing = BestMs(1, [&] {
        for (int i = 0; i < Keystrokes; ++i) {
            typed += u'x';
            // i % 2000 picks the group and i / 2000 the entry, so 10,000 keystrokes touch entries
            // 0 to 4 of every group; i = 9999 gives Group1999, Entry.1999.4 with 40 x's, which the
            // check after recovery looks for.
            journal->Append({TTableChange::SetEntry, QStringLiteral("Group%1").arg(i % 2000),
                             QStringLiteral("Entry.%1.%2").arg(i % 2000).arg(i / 2000), typed.right(40)});
        }
    });
    PrintFigure(QStringLiteral("Journal record for one keystroke"), typing / Keystrokes, QStringLiteral("ms"));
    // Wall time, since Sync waits for the disk and the process clock would not count that wait.
    const double sync = BestWallMs(5, [&] {
        journal->Append({TTableChange::SetEntry, QStringLiteral("Group0"), QStringLiteral("Entry.0.0"), typed.right(40)});
        journal->Sync();
    });
    PrintFigure(QStringLiteral("Journal record flushed to the disk (wall)"), sync, QStringLiteral("ms"));
    // The journal is released before the recovery below reads it back as one left behind.
    journal.reset();

    std::unique_ptr<TStrStrings> recovered;
    const double recovery = BestMs(3, [&] {
        auto left = TRecoveryJournal::LeftBehind(ini);
        const TJournalContents contents = left.at(0)->Read();
        recovered = std::make_unique<TStrStrings>();
        // Recovery loads the file named as opened in the header, then replays the recorded changes
        // onto it.
        recovered->LoadFromFile(contents.Header.Opened());
        ApplyTableChanges(*recovered, contents.Changes);
    });
    if (recovered->GetValue(QStringLiteral("Group1999"), QStringLiteral("Entry.1999.4")).size() != 40)
        qFatal("recovery lost a change");
    PrintFigure(QStringLiteral("Recovery, 10,000 changes into 500,000 entries"), recovery, QStringLiteral("ms"));
    const double replay = BestMs(3, [&] {
        auto left = TRecoveryJournal::LeftBehind(ini);
        // Replays into the table already recovered, so this figure leaves out loading the file.
        ApplyTableChanges(*recovered, left.at(0)->Read().Changes);
    });
    PrintFigure(QStringLiteral("  of which reading and replaying the journal"), replay, QStringLiteral("ms"));

    const double clone = BestMs(3, [&] { recovered = table.Clone(); });
    PrintFigure(QStringLiteral("Table copy for an undo step, 500,000 entries"), clone, QStringLiteral("ms"));
    // Diffing from an emptied table to the full one makes every one of the 500,000 entries a
    // change.
    recovered->Clear();
    TTableChanges changes;
    const double diff = BestMs(3, [&] { changes = DiffTables(*recovered, table); });
    PrintFigure(QStringLiteral("Journal changes of undoing New, 500,000 entries"), diff, QStringLiteral("ms"));
}
