#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

class TStrStrings;
class TUtf8Text;

// "Section/Name": how reports and exchange files name a row.
QString RowId(const QString& section, const QString& name);

// One row of the grid as a translation tool sees it.
struct TExchangeUnit {
    QString Section;
    QString Name;
    QString Source; // the reference text; empty when there is none
    QString Target; // the translation; empty when untranslated

    QString Id() const { return RowId(Section, Name); }
};

// A unit as a writer reads it: views into where the texts are kept.
struct TExchangeUnitView {
    QStringView Section;
    QStringView Name;
    QStringView Source;
    QStringView Target;
};

// The units of an export, handed to a writer one at a time, so that it encodes
// straight from the tables without a copy of all texts. A view: the tables or
// units it is made of must outlive it.
class TExchangeUnits {
public:
    // Every row of the globalized table in tree order: sections in table
    // order, entries in list order, texts looked up by name as the grid shows
    // them.
    TExchangeUnits(const TStrStrings& globalized, const TStrStrings& from, const TStrStrings& to);
    // The given units in their order.
    TExchangeUnits(const std::vector<TExchangeUnit>& units);

    qsizetype Count() const;
    void ForEach(const std::function<void(const TExchangeUnitView&)>& visit) const;

private:
    const TStrStrings* FGlobalized = nullptr;
    const TStrStrings* FFrom = nullptr;
    const TStrStrings* FTo = nullptr;
    const std::vector<TExchangeUnit>* FUnits = nullptr;
};

// What the languages and the origin of an exported file are.
struct TExchangeHeader {
    QString SourceLanguage;
    QString TargetLanguage;
    QString Original; // the file the units come from, as the tool names it
};

// A unit read back from a translation tool.
struct TImportedUnit {
    QString Id;
    QString Target; // empty when the tool left it untranslated
};

struct TImportCounts {
    int Updated = 0;
    int Unchanged = 0;       // known ids whose target is empty or equal to the translation
    QStringList UnknownIds;  // ids the globalized table does not hold, in input order
};

// Stores every unit's non-empty target into to under the globalized table's
// section and entry names; a unit whose id no row of the globalized table has
// is counted and never stored.
TImportCounts ImportUnits(const std::vector<TImportedUnit>& units, const TStrStrings& globalized,
                          TStrStrings& to);

// Replaces the file at path atomically with the text that encode writes.
// Throws ELingridError, or what encode throws; the file is then unchanged.
void WriteExchangeFile(const QString& path, const std::function<void(TUtf8Text&)>& encode);
