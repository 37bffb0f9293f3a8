#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TStrStrings;

// The arguments "[--keep-empty] PATH" of dump and write. False on bad usage.
bool ParseKeepEmptyAndPath(const QStringList& args, bool& keepEmpty, QString& path);

// A table as JSON: an array of {"name": section, "entries": [[name, value], ...]}
// in table and list order.
QByteArray TableToJson(const TStrStrings& table);

// Fills table by SetValue from such JSON, every entry in order. Throws
// ELingridError naming what is wrong with the input; then nothing is stored.
void TableFromJson(const QByteArray& json, TStrStrings& table);
