#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

class TStrStrings;
class TUtf8Text;

// "Section/Name": how reports and exchange files name a row. A '\' or '/'
// within a part is escaped as "\\" or "\/", so that every row has its own id;
// names without them read as they are.
QString RowId(QStringView section, QStringView name);

// A part of a row's id as written: the part itself unless it holds a '\' or
// '/', else its escaped copy in storage. Writers of many rows of one section
// escape the section's part once.
QStringView RowIdPart(QStringView part, QString& storage);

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

// Follows a walk over units from one run of units of a section to the next,
// and gives the section's part of their ids, escaped once per run.
class TSectionRun {
public:
    // Whether unit begins a new run: the first unit, and one whose section
    // differs from the unit's before it. Views stay valid until the next call.
    bool Begins(const TExchangeUnitView& unit);
    QStringView IdPart() const { return FIdPart; }

private:
    bool FStarted = false;
    QStringView FSection, FIdPart;
    QString FStorage;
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
    QString Original;       // the file the units come from, as the tool names it
    QDateTime Revised = {}; // when the translation last changed; now when invalid
};

// The file formats translation tools exchange.
enum class TExchangeFormat { Xliff, Xliff2, Po };

// How far a unit read from a translation tool is from a finished text.
enum class TUnitState {
    Finished,
    Draft,      // the file says the text is not final
    Plural,     // plural forms, which a row cannot hold
    InlineCode, // the target holds a code with no text to stand for it
};

// A unit read back from a translation tool.
struct TImportedUnit {
    QString Id;
    QString Target;                // empty when the tool left it untranslated
    TUnitState State = TUnitState::Finished;
    // The source text as the file holds it; none when it holds none as text.
    std::optional<QString> Source = std::nullopt;
};

// What a translation tool's file holds: its units in file order and the
// target languages it names.
struct TImportedFile {
    std::vector<TImportedUnit> Units;
    QStringList TargetLanguages;
};

// Replaces the file at path with the text that encode writes, through the
// store every document goes through (data/UFileStore.h). Throws ELingridError,
// or what encode throws; the file is then unchanged.
void StoreExchangeText(const QString& path, const std::function<void(TUtf8Text&)>& encode);
