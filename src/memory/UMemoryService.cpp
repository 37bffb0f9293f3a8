/*
 * Runs memory work off the calling thread on two workers, one answering queries and one filling.
 * Each worker is a QThread with its own TMemoryDatabase, opened by its first job. The public calls
 * post jobs that carry copies of what they need. Each job hands its result back by queuing a
 * lambda on the service, so signals fire on the service's thread. The first memory failure from
 * either worker makes the service unavailable, after which Suggest, FillFolder and AddTranslation
 * return at once.
 */
#include "memory/UMemoryService.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QThread>
#include <functional>

// A thread with a connection of its own, opened by its first job.
class TMemoryService::TWorker {
public:
    TWorker(const QString& path, TMemoryService& service) : FPath(path), FService(service)
    {
        // Jobs are invoked with FContext as their context, so once it is moved to FThread they run
        // there, one at a time in posting order. It is deleted on that thread through deleteLater
        // once the thread finishes.
        FContext = new QObject;
        FContext->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FContext, &QObject::deleteLater);
        FThread.start();
    }

    ~TWorker()
    {
        // quit ends the event loop after the running job returns, and wait blocks until the thread
        // is done.
        FThread.quit();
        FThread.wait();
    }

    // Runs job on the worker's thread; a failure of the memory goes to the
    // service as its message.
    void Post(std::function<void(TMemoryDatabase&)> job)
    {
        QMetaObject::invokeMethod(FContext, [this, job = std::move(job)] {
            QString failure;
            try {
                // The database is opened inside the job, so a failure to open is caught and
                // reported like any other memory failure.
                if (!FDb)
                    FDb = std::make_unique<TMemoryDatabase>(FPath);
                job(*FDb);
            } catch (const ELingridError& e) {
                failure = e.Message();
            } catch (const std::bad_alloc&) {
                failure = QStringLiteral("Not enough memory for the translation memory.");
            }
            // Fail touches FAvailable and emits signals, so it is queued to the service's thread
            // rather than called here.
            if (!failure.isEmpty())
                QMetaObject::invokeMethod(&FService, [service = &FService, failure] { service->Fail(failure); });
        });
    }

private:
    QString FPath;
    TMemoryService& FService;
    QThread FThread;
    QObject* FContext;                   // lives on FThread
    std::unique_ptr<TMemoryDatabase> FDb; // used on FThread only
};

TMemoryService::TMemoryService(const QString& path, QObject* parent)
    : QObject(parent),
      FNewest(std::make_shared<std::atomic<quint64>>(0)),
      FReader(std::make_unique<TWorker>(path, *this)),
      FWriter(std::make_unique<TWorker>(path, *this)),
      FStopping(std::make_shared<std::atomic<bool>>(false))
{
}

TMemoryService::~TMemoryService()
{
    *FStopping = true;
    FWriter.reset();
    FReader.reset();
}

void TMemoryService::SetLanguages(const QString& source, const QString& target)
{
    FSource = source;
    FTarget = target;
}

void TMemoryService::Suggest(const QString& text, const QString& id)
{
    if (!FAvailable)
        return;
    // Each question gets a fresh number. If questions 1, 2 and 3 are asked quickly, job 1 finds
    // FNewest at 3 and returns without querying. FAsked is checked again on the service's thread.
    const quint64 number = ++FAsked;
    *FNewest = number;
    // The languages are copied in, so a later SetLanguages call doesn't change a question already
    // posted.
    FReader->Post([this, newest = FNewest, number, text, id, source = FSource, target = FTarget](TMemoryDatabase& db) {
        // A question asked since makes this one moot.
        if (*newest != number)
            return;
        auto found = TMemorySuggester(db, source, target).Suggestions(text, id);
        QMetaObject::invokeMethod(this, [this, number, text, id, found = std::move(found)] {
            // A newer question, or a failure, may have come while this one was being answered.
            if (number == FAsked && FAvailable)
                emit SuggestionsReady(text, id, found);
        });
    });
}

void TMemoryService::FillFolder(const QString& referencePath, const QString& extension, const QStringList& skipped)
{
    if (!FAvailable)
        return;
    FWriter->Post([this, referencePath, extension, skipped, stopping = FStopping](TMemoryDatabase& db) {
        const TFillReport report =
            FillFromLanguageFolder(db, referencePath, extension, skipped, [this, stopping](int done, int total) {
                QMetaObject::invokeMethod(this, [this, done, total] { emit FillProgress(done, total); });
                return !*stopping;
            });
        QMetaObject::invokeMethod(this, [this, report] { emit FillFinished(report); });
    });
}

void TMemoryService::AddTranslation(const TStrStrings& reference, const QString& referencePath,
                                    const TStrStrings& translation, const QString& translationPath,
                                    const QString& extension)
{
    if (!FAvailable)
        return;
    // Cloned before posting so the job reads tables of its own.
    std::shared_ptr<TStrStrings> referenceCopy = reference.Clone(), translationCopy = translation.Clone();
    FWriter->Post([=, this](TMemoryDatabase& db) {
        const qint64 segments =
            FillFromTranslation(db, *referenceCopy, referencePath, *translationCopy, translationPath, extension);
        QMetaObject::invokeMethod(this, [this, translationPath, segments] {
            emit TranslationAdded(translationPath, segments);
        });
    });
}

void TMemoryService::Fail(const QString& message)
{
    // Only the first failure reaches Unavailable; later ones from either worker are dropped.
    if (!FAvailable)
        return;
    FAvailable = false;
    emit Unavailable(message);
}
