#pragma once

#include <QStringView>
#include <QtGlobal>

// A basis as the record keeps it: a 64-bit hash of its text (see
// HashOfBasis); NoBasis for a row without one.
using TBasisHash = quint64;
constexpr TBasisHash NoBasis = 0;

// The hash of a basis text, never NoBasis. It is computed over the UTF-16
// units as the tables hold them, so that the open hashes each reference text
// in place. The record outlives the program run and moves between machines,
// so the hash must not depend on either (qHash does: it is seeded per
// process). A row whose reference text changed to one of the same hash
// shows as unchanged; with 64 bits that takes about 2^32 different texts of
// one row before it becomes likely, far beyond any translation's life.
TBasisHash HashOfBasis(QStringView text);
