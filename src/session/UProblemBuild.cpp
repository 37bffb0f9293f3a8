#include "session/UProblemBuild.h"

#include "data/UStrStrings.h"
#include "spell/USpeller.h"

#include <QPromise>
#include <QThreadPool>

TProblemBuild::~TProblemBuild()
{
    Stop();
}

void TProblemBuild::Start(const TGroupRows& rows, const TStrStrings& from, const TStrStrings& to,
                          TDisabledRules disabled, const TSpeller* spelling, TRowContext context,
                          QObject* receiver, std::function<void()> done)
{
    Stop();
    auto state = std::make_shared<TState>();
    state->From = from.Clone();
    state->To = to.Clone();
    if (spelling)
        state->Speller = std::make_unique<TSpeller>(*spelling);
    auto finished = std::make_shared<QPromise<void>>();
    FFinished = finished->future();
    finished->start();
    FState = state;
    QThreadPool::globalInstance()->start([state, finished, &rows, disabled, context = std::move(context), receiver,
                                          done = std::move(done)] {
        state->Index.Build(rows, *state->From, *state->To, disabled, state->Speller.get(), context, &state->Stop);
        // Before finishing: Stop waits for that, so the receiver is still there.
        if (!state->Stop)
            QMetaObject::invokeMethod(receiver, done, Qt::QueuedConnection);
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

TProblemIndex TProblemBuild::Take(const TSpeller* spelling)
{
    FFinished.waitForFinished();
    TProblemIndex index = std::move(FState->Index);
    index.UseSpeller(spelling);
    FState.reset();
    return index;
}
