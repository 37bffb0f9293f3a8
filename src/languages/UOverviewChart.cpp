/*
 * Writes the summaries as a standalone SVG document, one row per summary in the given order. Each
 * row is a group holding a title, a right-aligned name, a grey full-length track, a coloured bar
 * over the track and a line of figures. All sizes are fixed pixel constants, so more summaries
 * make the picture taller but never wider.
 */
#include "languages/UOverviewChart.h"

#include <QXmlStreamWriter>

namespace {

constexpr int RowHeight = 22;
constexpr int BarHeight = 14;
constexpr int LabelWidth = 150;
constexpr int BarWidth = 240;
constexpr int FiguresWidth = 270;
constexpr int Margin = 8;

QString Color(const TLanguageSummary& summary)
{
    // Red takes precedence over amber: an unreadable file or any error gives red, and amber is
    // only for warnings without errors.
    if (summary.Problem || summary.Counts.Errors > 0)
        return QStringLiteral("#d9534f");
    if (summary.Counts.Warnings > 0)
        return QStringLiteral("#e0a526");
    return QStringLiteral("#4cae4c");
}

QString Figures(const TLanguageSummary& summary)
{
    // An unreadable file shows no figures, and the reference shows only its percent because it is
    // never checked.
    if (summary.Problem)
        return QStringLiteral("unreadable");
    QString text = QStringLiteral("%1%").arg(summary.Percent());
    if (summary.Reference)
        return text + QStringLiteral(" (reference)");
    text += QStringLiteral(", %1 errors, %2 warnings").arg(summary.Counts.Errors).arg(summary.Counts.Warnings);
    if (summary.Changed)
        text += QStringLiteral(", %1 changed").arg(*summary.Changed);
    return text;
}

} // namespace

QByteArray OverviewSvg(const std::vector<TLanguageSummary>& summaries)
{
    // The width is 8·2 + 150 + 240 + 270 = 676 pixels, whatever the number of rows.
    const int width = Margin * 2 + LabelWidth + BarWidth + FiguresWidth;
    // With three summaries the height is 16 + 3·22 = 82.
    const int height = Margin * 2 + RowHeight * int(summaries.size());
    QByteArray svg;
    QXmlStreamWriter xml(&svg);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeAttribute(QStringLiteral("width"), QString::number(width));
    xml.writeAttribute(QStringLiteral("height"), QString::number(height));
    xml.writeAttribute(QStringLiteral("viewBox"), QStringLiteral("0 0 %1 %2").arg(width).arg(height));
    xml.writeAttribute(QStringLiteral("font-family"), QStringLiteral("sans-serif"));
    xml.writeAttribute(QStringLiteral("font-size"), QStringLiteral("12"));
    // A white rectangle fills the whole picture as its background.
    xml.writeEmptyElement(QStringLiteral("rect"));
    xml.writeAttribute(QStringLiteral("width"), QStringLiteral("100%"));
    xml.writeAttribute(QStringLiteral("height"), QStringLiteral("100%"));
    xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#ffffff"));
    for (size_t i = 0; i < summaries.size(); ++i) {
        const TLanguageSummary& summary = summaries[i];
        const int top = Margin + RowHeight * int(i);
        // The text baseline sits 4 pixels below the row's middle: a row at top 8 gives a baseline
        // of 8 + 11 + 4 = 23.
        const int textY = top + RowHeight / 2 + 4;
        xml.writeStartElement(QStringLiteral("g"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("language"));
        // SVG viewers commonly show the title child as a tooltip for the whole row.
        xml.writeTextElement(QStringLiteral("title"), summary.Language + QStringLiteral(": ") + Figures(summary));
        xml.writeStartElement(QStringLiteral("text"));
        // The name is anchored at its end, 6 pixels left of the bar, so all names line up on the
        // right.
        xml.writeAttribute(QStringLiteral("x"), QString::number(Margin + LabelWidth - 6));
        xml.writeAttribute(QStringLiteral("y"), QString::number(textY));
        xml.writeAttribute(QStringLiteral("text-anchor"), QStringLiteral("end"));
        xml.writeCharacters(summary.DisplayName);
        xml.writeEndElement();
        xml.writeEmptyElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("x"), QString::number(Margin + LabelWidth));
        // The bar is centred in the row: (22 − 14) / 2 = 4 pixels below the row's top.
        xml.writeAttribute(QStringLiteral("y"), QString::number(top + (RowHeight - BarHeight) / 2));
        xml.writeAttribute(QStringLiteral("width"), QString::number(BarWidth));
        xml.writeAttribute(QStringLiteral("height"), QString::number(BarHeight));
        xml.writeAttribute(QStringLiteral("fill"), QStringLiteral("#eeeeee"));
        xml.writeEmptyElement(QStringLiteral("rect"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("bar"));
        xml.writeAttribute(QStringLiteral("x"), QString::number(Margin + LabelWidth));
        xml.writeAttribute(QStringLiteral("y"), QString::number(top + (RowHeight - BarHeight) / 2));
        // Integer arithmetic is used: 33 percent of 240 is 7920 / 100, which gives 79 pixels.
        xml.writeAttribute(QStringLiteral("width"), QString::number(BarWidth * summary.Percent() / 100));
        xml.writeAttribute(QStringLiteral("height"), QString::number(BarHeight));
        xml.writeAttribute(QStringLiteral("fill"), Color(summary));
        xml.writeStartElement(QStringLiteral("text"));
        // The figures start 6 pixels right of the track's end.
        xml.writeAttribute(QStringLiteral("x"), QString::number(Margin + LabelWidth + BarWidth + 6));
        xml.writeAttribute(QStringLiteral("y"), QString::number(textY));
        xml.writeCharacters(Figures(summary));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return svg;
}
