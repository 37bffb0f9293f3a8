#pragma once

#include "memory/UConsistency.h"
#include "memory/UMemoryService.h"

#include <QFutureWatcher>
#include <QString>

// What the main window keeps for the translation memory (UMainMemory.cpp):
// the service that fills and asks it off the window's thread, and the rows
// that share a reference text for the consistency note.
class TMemoryState {
public:
    explicit TMemoryState(const QString& path) : Service(path) {}

    TMemoryService Service;
    TConsistencyIndex Consistency;
    // The next Consistency, built off the window's thread.
    QFutureWatcher<TConsistencyIndex> ConsistencyBuild;
    // The question the panel waits for: the current row's reference text and id.
    QString AskedText;
    QString AskedId;
    // Whether the panel shows the answer to it: only then are its suggestions the row's.
    bool Answered = false;
    // Why the memory cannot be had; empty while it can.
    QString Unavailable;
    // Folder fills asked for and not yet finished.
    int Fills = 0;
};
