#pragma once

#include <QByteArrayView>
#include <vector>

// Where the sections of a table's JSON are, found by checking the whole input:
// its syntax (strict JSON, valid UTF-8 and escapes) and its shape, an array of
// {"name": section, "entries": [[name, value], ...]}. Of a repeated key the
// last one counts; other keys are allowed and ignored. Only sections are
// recorded: a record per entry would cost a third of the table's memory.
struct TJsonTableSpans {
    struct TSpan { // a string literal's body, without the quotes
        qsizetype Begin;
        qsizetype End;
    };
    struct TSection {
        TSpan Name;
        qsizetype Entries; // where its "entries" array opens
    };
    std::vector<TSection> Sections; // in order
};

// Throws ELingridError naming the first fault: a syntax error ("input is not
// JSON: ... at offset N", N counting bytes) before any fault of shape.
TJsonTableSpans ScanJsonTable(QByteArrayView json);

// Walks the entries of a section that ScanJsonTable has checked, in order.
class TJsonEntryWalker {
public:
    TJsonEntryWalker(QByteArrayView json, const TJsonTableSpans::TSection& section);
    // The next entry's name and value; false after the last.
    bool Next(TJsonTableSpans::TSpan& name, TJsonTableSpans::TSpan& value);

private:
    TJsonTableSpans::TSpan String();
    void SkipTo(char c);

    const char* const FBegin;
    const char* FAt;
    const char* const FEnd;
};
