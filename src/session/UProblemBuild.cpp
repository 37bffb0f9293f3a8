#include "session/UProblemBuild.h"

#include "data/UStrStrings.h"
#include "spell/USpeller.h"

#include <QPromise>
#include <QThreadPool>

TProblemBuild::~TProblemBuild()
{
    Stop();
}

void TProblemBuild::Start(const TGroupRows& rows, std::shared_ptr<const TStrStrings> from, const TStrStrings& to,
                          TDisabledRules disabled, const TSpeller* spelling, const TRowContext& context,
                          QObject* receiver, std::function<void()> done)
{
    Stop();
    auto state = std::make_shared<TState>();
    state->From = std::move(from);
    state->To = to.Clone();
    if (spelling)
        state->Speller = std::make_unique<TSpeller>(*spelling);
    state->Context = context;
    auto finished = std::make_shared<QPromise<void>>();
    FFinished = finished->future();
    finished->start();
    FState = state;
    QThreadPool::globalInstance()->start([this, state, finished, &rows, disabled, receiver, done = std::move(done)] {
        state->Index.Build(rows, *state->From, *state->To, disabled, state->Speller.get(), state->Context,
                           &state->Stop);
        // Freed here rather than on the receiver's thread; the measure of
        // widths the index used, too, since font metrics are best let go on
        // the thread that made them.
        state->Index.UseCheckers(nullptr, {});
        state->From.reset();
        state->To.reset();
        // A build stopped or replaced meanwhile is not this one's: done is
        // for the build under way when it arrives. The receiver owns this.
        QMetaObject::invokeMethod(
            receiver,
            [this, state, done] {
                if (FState == state)
                    done();
            },
            Qt::QueuedConnection);
        finished->finish();
    });
}

void TProblemBuild::Stop()
{
    if (!FState)
        return;
    FState->Stop = true;
    FFinished.waitForFinished();
    FState.reset();
}

TProblemIndex TProblemBuild::Take(const TSpeller* spelling, const TRowContext& context)
{
    FFinished.waitForFinished();
    TProblemIndex index = std::move(FState->Index);
    index.UseCheckers(spelling, context);
    FState.reset();
    return index;
}
