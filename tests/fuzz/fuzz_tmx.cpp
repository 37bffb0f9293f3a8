// The TMX reader on arbitrary bytes: what it reads, the TMX writer writes
// again (leaving out units it cannot carry), and that reads back the same.
#include "TFuzzChecks.h"
#include "exchange/UUtf8Text.h"
#include "memory/UTmxFile.h"

#include <cstddef>
#include <cstdint>

namespace {

// Builds a readable text of a unit for failure messages: the id, then " [language] text" for each
// variant in order; id "u1" with one variant en "Hi" gives "u1 [en] Hi".
QString UnitText(const TTmxUnit& unit)
{
    QString text = unit.Id;
    for (const TTmxVariant& variant : unit.Variants)
        text += QStringLiteral(" [%1] %2").arg(variant.Language, variant.Text);
    return text;
}

// Compares only the id and each variant's language and text, position by position, so the same
// variants in another order count as different.
bool SameUnit(const TTmxUnit& a, const TTmxUnit& b)
{
    if (a.Id != b.Id || a.Variants.size() != b.Variants.size())
        return false;
    for (size_t i = 0; i < a.Variants.size(); ++i)
        if (a.Variants[i].Language != b.Variants[i].Language || a.Variants[i].Text != b.Variants[i].Text)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<TTmxUnit> units;
    try {
        units = ReadTmxText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), QStringLiteral("in"));
    } catch (const ELingridError&) {
        // Input the reader refuses needs no further check; only what it reads must round-trip.
        return 0;
    }
    TUtf8Text text;
    TTmxWriter writer(text, QStringLiteral("en"));
    // Only the units the writer accepts are kept here, since it leaves out units it cannot carry;
    // the read-back is compared against these.
    std::vector<TTmxUnit> written;
    for (const TTmxUnit& unit : units)
        if (writer.Add(unit))
            written.push_back(unit);
    writer.Finish();
    std::vector<TTmxUnit> back;
    try {
        back = ReadTmxText(text.Take(), QStringLiteral("out"));
    } catch (const ELingridError& e) {
        Require(false, "what the writer writes reads back", e.Message());
    }
    Require(back.size() == written.size(), "every unit written reads back");
    // The comparison is pairwise by index, so the writer and reader must keep the order of the
    // units.
    for (size_t i = 0; i < back.size(); ++i)
        Require(SameUnit(back[i], written[i]), "a unit reads back as it was written",
                UnitText(written[i]) + u'\n' + UnitText(back[i]));
    return 0;
}
