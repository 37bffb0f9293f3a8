#pragma once

#include "data/UStrStrings.h"

#include <QStringList>

// A table as one line of text, for comparisons: "Main{Title=File|Quit=Exit} B{}".
inline QString TableText(const TStrStrings& table)
{
    QStringList sections;
    for (int s = 0; s < table.SectionCount(); ++s) {
        const TEntryList& list = table.EntriesAt(s);
        QStringList entries;
        for (int i = 0; i < list.Count(); ++i)
            entries << list.NameAt(i) + u'=' + list.ValueAt(i);
        sections << table.SectionName(s) + u'{' + entries.join(u'|') + u'}';
    }
    return sections.join(u' ');
}
