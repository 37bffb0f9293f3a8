#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

class TUtf8Text;

// TMX 1.4b translation memory exchange files.

struct TTmxVariant {
    QString Language; // its xml:lang
    QString Text;     // the text of its <seg>, inline elements' text included
};

struct TTmxUnit {
    QString Id;                 // tuid; may be empty
    QString SourceLanguage;     // the unit's srclang, else the header's; for "*all*" the first variant's
    std::optional<qint64> Time; // changedate, else creationdate, in seconds since 1970
    std::vector<TTmxVariant> Variants;
};

// Every <tu> of a TMX document, in document order. Throws ELingridError
// naming the document as name when it is not well-formed TMX; no external
// resource is ever loaded.
std::vector<TTmxUnit> ReadTmxText(const QByteArray& bytes, const QString& name);
// ReadTmxText of the file at path; also throws when it cannot be read.
std::vector<TTmxUnit> ReadTmxUnits(const QString& path);

// Writes a TMX document: the header at construction, then each unit, the end
// at Finish.
class TTmxWriter {
public:
    TTmxWriter(TUtf8Text& out, const QString& sourceLanguage);
    // False when a text or the id holds a character XML cannot carry; the
    // unit is then left out.
    bool Add(const TTmxUnit& unit);
    void Finish();

private:
    TUtf8Text& FOut;
};
