/*
 * Lays rows out as a plain-text table: one pass finds each column's width as its longest cell, and
 * a second pads every cell to that width with two spaces between columns.
 */
#include "tool/ToolTextTable.h"

#include <algorithm>

QByteArray TextTable(const std::vector<QStringList>& rows, const std::vector<int>& rightAligned)
{
    std::vector<qsizetype> widths;
    for (const QStringList& row : rows) {
        // Rows may differ in length; a longer row adds columns at width zero, and a shorter one
        // simply ends early.
        widths.resize(std::max(widths.size(), size_t(row.size())));
        for (qsizetype c = 0; c < row.size(); ++c)
            widths[size_t(c)] = std::max(widths[size_t(c)], row[c].size());
    }
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += QStringLiteral("  ");
            const bool right = std::find(rightAligned.begin(), rightAligned.end(), int(c)) != rightAligned.end();
            line += right ? row[c].rightJustified(widths[size_t(c)]) : row[c].leftJustified(widths[size_t(c)]);
        }
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text.toUtf8();
}
