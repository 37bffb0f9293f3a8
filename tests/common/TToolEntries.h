#pragma once

#include "TToolRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>

// Every entry of a language file as "Section/Name" -> text, through dump; a
// "/" or "\" within a name is escaped with "\", as in the ids of exchange files.
inline QMap<QString, QString> ToolEntries(const QString& path)
{
    const auto escaped = [](QString name) {
        return name.replace(u'\\', QLatin1String("\\\\")).replace(u'/', QLatin1String("\\/"));
    };
    QMap<QString, QString> entries;
    const TToolRun dump = RunTool({QStringLiteral("dump"), path});
    for (const QJsonValue& section : QJsonDocument::fromJson(dump.Out).array())
        for (const QJsonValue& entry : section[QStringLiteral("entries")].toArray())
            entries.insert(escaped(section[QStringLiteral("name")].toString()) + u'/' + escaped(entry[0].toString()),
                           entry[1].toString());
    return entries;
}
