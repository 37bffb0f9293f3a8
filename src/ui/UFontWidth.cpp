#include "ui/UFontWidth.h"

#include <QFont>
#include <QFontMetricsF>
#include <optional>

namespace {

class TFontWidth {
public:
    explicit TFontWidth(QString description) : FDescription(std::move(description)) {}
    // A copy shares no font data with the original.
    TFontWidth(const TFontWidth& other) : FDescription(other.FDescription) {}
    TFontWidth& operator=(const TFontWidth& other)
    {
        FDescription = other.FDescription;
        FMetrics.reset();
        return *this;
    }

    double operator()(QStringView line) const
    {
        if (!FMetrics) {
            // Not the default font, which shares the application font's data.
            QFont font{QStringList()};
            font.fromString(FDescription);
            FMetrics.emplace(font);
        }
        return FMetrics->horizontalAdvance(line.toString());
    }

private:
    QString FDescription;
    mutable std::optional<QFontMetricsF> FMetrics;
};

} // namespace

TLineWidth FontWidth(const QFont& font)
{
    return TFontWidth(font.toString());
}
