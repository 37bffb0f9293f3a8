#pragma once

#include "check/UProblemIndex.h"

#include <QFuture>
#include <atomic>
#include <functional>
#include <memory>

class QObject;
class TSpeller;

// The problem index built on the global thread pool, so that opening a large
// translation shows the grid without waiting for the checks of every row. It
// checks the from-table, which must not change, a copy of the to-table,
// which shares its texts with it, a copy of
// the speller (one thread each) and a copy of the context, whose width
// measure must allow a copy to be used on another thread; the group rows it
// reads must not change until the build is done or stopped.
class TProblemBuild {
public:
    ~TProblemBuild();

    // Starts a build, stopping one under way; done runs on receiver's thread
    // once it is done, unless it was stopped or taken before.
    void Start(const TGroupRows& rows, std::shared_ptr<const TStrStrings> from, const TStrStrings& to,
               TDisabledRules disabled,
               const TSpeller* spelling, const TRowContext& context, QObject* receiver, std::function<void()> done);
    // Stops a build under way and waits until it has let go of the rows.
    void Stop();
    // Whether a build was started and not stopped or taken.
    bool Started() const { return bool(FState); }
    // The index once the build is done (it waits), checking from then on
    // with spelling and context: those its copies were made of.
    TProblemIndex Take(const TSpeller* spelling, const TRowContext& context);

private:
    struct TState {
        std::atomic<bool> Stop = false;
        std::shared_ptr<const TStrStrings> From;
        std::unique_ptr<TStrStrings> To;
        std::unique_ptr<TSpeller> Speller;
        TRowContext Context;
        TProblemIndex Index;
    };
    std::shared_ptr<TState> FState;
    QFuture<void> FFinished;
};
