#pragma once

#include "data/UStrStrings.h"

#include <QStringList>

// Section tables in a compact text form for tests: "Main:a=1,b=2;Empty:"
// (sections by ';', entries by ','; a section without entries is "Name:").
inline void FillTable(TStrStrings& table, const QString& text)
{
    for (const QString& section : text.split(u';', Qt::SkipEmptyParts)) {
        const QString name = section.section(u':', 0, 0);
        table.AddSection(name);
        TEntryList& entries = *table.GetSection(name);
        for (const QString& entry : section.section(u':', 1).split(u',', Qt::SkipEmptyParts))
            entries.Append(entry);
    }
}

inline QString TableText(const TStrStrings& table)
{
    QStringList sections;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const QString name = table.SectionName(s);
        const TEntryList& entries = *table.GetSection(name);
        QStringList list;
        for (int i = 0; i < entries.Count(); ++i)
            list.append(entries.NameAt(i) + u'=' + entries.ValueAt(i));
        sections.append(name + u':' + list.join(u','));
    }
    return sections.join(u';');
}
