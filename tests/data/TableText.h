#pragma once

#include "data/UStrStrings.h"

#include <QStringList>

// A table as one line of text, for comparisons: "Main{Title=File|Quit=Exit} B{}".
inline QString TableText(const TStrStrings& table)
{
    QStringList sections;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const QString name = table.SectionName(s);
        const TEntryList* list = table.GetSection(name);
        QStringList entries;
        for (int i = 0; i < list->Count(); ++i)
            entries << list->NameAt(i) + u'=' + list->ValueAt(i);
        sections << name + u'{' + entries.join(u'|') + u'}';
    }
    return sections.join(u' ');
}
