#pragma once

#include "memory/UMemoryFill.h"
#include "memory/UMemorySuggestions.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class QThread;
class TStrStrings;

// The memory as the editor uses it, off its thread: one worker fills, another
// answers queries, each through its own connection, so that neither typing
// nor a query waits for a fill. Signals come on the thread that made the
// service. When the memory cannot be had (damaged, locked, unwritable) the
// service says so once through Unavailable and from then on does nothing.
class TMemoryService : public QObject {
    Q_OBJECT

public:
    explicit TMemoryService(const QString& path, QObject* parent = nullptr);
    // Stops a fill after its current file and waits for the workers.
    ~TMemoryService() override;

    bool IsAvailable() const { return FAvailable; }

    // The languages later queries translate between.
    void SetLanguages(const QString& source, const QString& target);
    // Asks for the suggestions for text (of the row with id); only the newest
    // question is answered, through SuggestionsReady.
    void Suggest(const QString& text, const QString& id);

    // Fills from the reference's language folder (see FillFromLanguageFolder),
    // after the fills asked for before.
    void FillFolder(const QString& referencePath, const QString& extension, const QStringList& skipped = {});
    // Adds a translation just saved (see FillFromTranslation); the tables are
    // copied, so the caller may change them at once.
    void AddTranslation(const TStrStrings& reference, const QString& referencePath, const TStrStrings& translation,
                        const QString& translationPath, const QString& extension);

signals:
    void SuggestionsReady(const QString& text, const QString& id, const std::vector<TSuggestion>& suggestions);
    void FillProgress(int done, int total);
    void FillFinished(const TFillReport& report);
    void TranslationAdded(const QString& translationPath, qint64 segments);
    void Unavailable(const QString& message);

private:
    class TWorker;

    void Fail(const QString& message);

    bool FAvailable = true;
    QString FSource, FTarget;
    quint64 FAsked = 0; // number of the newest question
    // Where the reader looks whether a question is still the newest.
    std::shared_ptr<std::atomic<quint64>> FNewest;
    std::unique_ptr<TWorker> FReader;
    std::unique_ptr<TWorker> FWriter;
    std::shared_ptr<std::atomic<bool>> FStopping; // the service is going: fills stop
};
