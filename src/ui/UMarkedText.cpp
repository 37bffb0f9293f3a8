/*
 * Turns a text and its marked spans into HTML, escaping every piece and showing line breaks as
 * <br>.
 */
#include "ui/UMarkedText.h"

namespace {

QString Escaped(QStringView text)
{
    return text.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

} // namespace

QString MarkedHtml(const QString& text, const QList<TTextSpan>& spans, TTextMark mark)
{
    const QString open = mark == TTextMark::Removed
                             ? QStringLiteral("<span style=\"background:#ffd0d0; text-decoration:line-through\">")
                             : QStringLiteral("<span style=\"background:#c8f0c8; font-weight:bold\">");
    QString html;
    qsizetype at = 0;
    for (const TTextSpan& span : spans) {
        // An empty stretch (text removed, seen from the other side) has nothing to mark.
        if (span.Length == 0)
            continue;
        // Example: "abcdef" with a span at 2 of length 2 gives "ab", then "cd" inside the mark's
        // span, then at = 4 and the tail "ef".
        html += Escaped(QStringView(text).mid(at, span.Start - at));
        html += open + Escaped(QStringView(text).mid(span.Start, span.Length)) + QStringLiteral("</span>");
        at = span.End();
    }
    html += Escaped(QStringView(text).mid(at));
    return html;
}
