#pragma once

#include <QString>
#include <cstddef>

// Counts the live objects of the program's own classes, so that the program
// can report at exit what was never freed. A class opts in by deriving from
// TTracked<Self> and naming itself in a static LeakKind. Safe on any thread.
namespace LeakRegistry {
void Add(const char* kind, std::size_t size);
void Remove(const char* kind, std::size_t size);
// One line per kind still alive ("3 x TStrStrings (96 bytes)"); empty when none.
QString Report();
}

template <typename T>
class TTracked {
protected:
    TTracked() { LeakRegistry::Add(T::LeakKind, sizeof(T)); }
    TTracked(const TTracked&) { LeakRegistry::Add(T::LeakKind, sizeof(T)); }
    TTracked& operator=(const TTracked&) = default;
    ~TTracked() { LeakRegistry::Remove(T::LeakKind, sizeof(T)); }
};
