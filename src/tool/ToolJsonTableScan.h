#pragma once

#include <QByteArrayView>
#include <vector>

// Where the strings of a table's JSON are, found by checking the whole input:
// its syntax (strict JSON, valid UTF-8 and escapes) and its shape, an array of
// {"name": section, "entries": [[name, value], ...]}. Of a repeated key the
// last one counts; other keys are allowed and ignored.
struct TJsonTableSpans {
    struct TSpan { // a string literal's body, without the quotes
        qsizetype Begin;
        qsizetype End;
    };
    struct TEntry {
        qsizetype Section; // index into Sections
        TSpan Name;
        TSpan Value;
    };
    std::vector<TSpan> Sections; // section names, in order
    std::vector<TEntry> Entries; // in section and list order
};

// Throws ELingridError naming the first fault: a syntax error ("input is not
// JSON: ... at offset N", N counting bytes) before any fault of shape.
TJsonTableSpans ScanJsonTable(QByteArrayView json);
