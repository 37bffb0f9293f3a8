#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>

class TStrStrings;

// The arguments "[--keep-empty] PATH..." of dump, write and copy, with count
// paths. False on bad usage.
bool ParseKeepEmptyAndPaths(const QStringList& args, bool& keepEmpty, QStringList& paths, qsizetype count);

// A table as compact JSON and a newline: an array of {"name": section,
// "entries": [[name, value], ...]} in table and list order, handed to out in
// pieces as it is written.
void WriteTableJson(const TStrStrings& table, const std::function<void(QByteArrayView)>& out);

// Fills table by SetValue from such JSON, every entry in order. Throws
// ELingridError naming what is wrong with the input; then nothing is stored.
void TableFromJson(QByteArrayView json, TStrStrings& table);
