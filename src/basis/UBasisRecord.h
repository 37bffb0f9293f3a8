#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The record's head: its mark, the number 0x01020304 in the writer's byte
// order, and where its index ends (64 bits).
constexpr qsizetype RecordHeadSize = 20;

// Where the index of the record that starts with head ends, which is all the
// open reads; -1 when that takes the whole record (one of the first version,
// or none at all).
qint64 RecordIndexEnd(QByteArrayView head);
