#pragma once

#include <QString>
#include <QStringDecoder>
#include <string_view>
#include <vector>

class TEntryList;
class TStrStrings;

// Stores the entries a reader meets into a table, exactly as SetValue would,
// without SetValue's work per entry: the section is looked up once per section
// node, each text is decoded once straight into its stored "name=value" form
// at its exact size, and its name is hashed once.
class TEntryStore {
public:
    explicit TEntryStore(TStrStrings& table) : FTable(table) {}

    // A section node begins; its name in UTF-8, or decoded.
    void Section(std::string_view name);
    void SectionDecoded(QString name);
    // An entry of the current section node; texts in UTF-8.
    void Add(std::string_view name, std::string_view value);
    // The same decoded: text is "name=value", its name nameLength units long.
    void AddDecoded(QString text, qsizetype nameLength);
    // Every section node has been read: entries that later ones emptied go now.
    void Finish();

private:
    void EndSection();

    TStrStrings& FTable;
    QString FSection;
    TEntryList* FList = nullptr; // of FSection, once one of its entries needed it
    bool FListIsNew = false;     // made for this section node
    // A leading byte-order mark in a name or text is a character like any other.
    QStringDecoder FDecoder{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                      | QStringDecoder::Flag::ConvertInitialBom};
    std::vector<QChar> FText; // decoding room, reused
};
