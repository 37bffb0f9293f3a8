// The session's reference bases: the record read with the files and written
// at each Save, Mark as Up to Date, and Compare Reference With.
#include "session/UTranslationSession.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "storage/UBasisFile.h"
#include "storage/UFileNames.h"

#include <QUndoStack>

// Mark as Up to Date of some rows: redo makes their reference texts their
// bases, undo gives them back the bases they had.
class TTranslationSession::TBasisStep : public QUndoCommand {
public:
    TBasisStep(TTranslationSession& session, std::vector<TRowPos> rows) : FSession(session), FRows(std::move(rows))
    {
        setText(QStringLiteral("Mark as Up to Date"));
    }

    void redo() override
    {
        FBefore.clear();
        for (const TRowPos row : FRows)
            FBefore.push_back(FSession.FBasis.MarkUpToDate(*FSession.FFrom, *FSession.FTo, row));
        FSession.BasesChanged(FRows.front());
    }

    void undo() override
    {
        // Backwards: a row marked twice (two rows of one name) gets its first basis back.
        for (size_t i = FRows.size(); i-- > 0;)
            FSession.FBasis.SetBasis(*FSession.FFrom, *FSession.FTo, FRows[i], FBefore[i]);
        FSession.BasesChanged(FRows.front());
    }

private:
    TTranslationSession& FSession;
    std::vector<TRowPos> FRows;
    std::vector<TBasisHash> FBefore;
};

void TTranslationSession::MarkUpToDate(const std::vector<TRowPos>& rows)
{
    if (!rows.empty())
        FHistory->push(new TBasisStep(*this, rows));
}

void TTranslationSession::CompareReferenceWith(const QString& path)
{
    if (!FileExists(path))
        throw ELingridError(QStringLiteral("File does not exist: ") + path);
    TStrStrings older;
    older.LoadFromFile(path);
    FBasis.TakeFrom(FRows, older, *FTo);
    FBasis.Refresh(*FFrom, *FTo);
    emit BasisChanged();
}

void TTranslationSession::BasesChanged(TRowPos row)
{
    FLastChange = row;
    emit BasisChanged();
}

QString TTranslationSession::BasisPath() const
{
    const QString translation = FilePath();
    return translation.isEmpty() || FFromPath.isEmpty() ? QString() : BasisFilePath(FIniPath, translation, FFromPath);
}

// Without a record, or with one that cannot be read, no row has a basis and
// none shows as changed; the next Save writes a new record.
void TTranslationSession::ReadBasisRecord()
{
    const QString path = BasisPath();
    try {
        if (path.isEmpty() || !LoadBasis(FBasis, FRows, path))
            FBasis.Reset(FRows);
    } catch (const ELingridError& e) {
        FBasis.Reset(FRows);
        emit BasisFailed(e.Message());
    }
}

// After the translation was saved: every translated row keeps its basis, or
// takes its reference text now. A record that cannot be written costs the
// changed rows of the next open, never the save.
void TTranslationSession::WriteBasisRecord()
{
    const QString path = BasisPath();
    if (path.isEmpty())
        return;
    FBasis.Settle(*FFrom, *FTo);
    try {
        SaveBasis(FBasis, *FFrom, path);
    } catch (const ELingridError& e) {
        emit BasisFailed(QStringLiteral("The record of reference texts could not be written: ") + e.Message());
    }
}
