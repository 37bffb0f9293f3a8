#pragma once

#include "find/UTextMatcher.h"
#include "find/UTextSpan.h"

#include <QVarLengthArray>
#include <optional>
#include <variant>
#include <vector>

// A text with matches replaced, and where: Old holds the replaced matches in
// the text before, New what took their place in Text, pair by pair.
struct TReplacement {
    using TSpans = QVarLengthArray<TTextSpan, 2>; // most texts hold a term once or twice
    QString Text;
    TSpans Old;
    TSpans New;
};

// Replaces what a search finds. The replacement is taken as written, except
// with a regular expression: there "\1" to "\9" stand for what the groups
// captured, "\0" for the whole match and "\\" for one backslash; a backslash
// before anything else stays as it is. A group the expression does not have
// makes the replacer invalid, as an invalid expression does.
class TTextReplacer {
public:
    TTextReplacer(const TFindOptions& options, const QString& replacement);

    const TTextMatcher& Matcher() const { return FMatcher; }
    bool IsValid() const { return FError.isEmpty(); }
    QString ErrorText() const { return FError; }

    // Every match replaced, matches never overlapping; none when nothing
    // matches, the replacer is invalid or its matcher turned out too costly.
    std::optional<TReplacement> ReplaceAll(QStringView text) const;
    // The first match that starts at `from` or later replaced.
    std::optional<TReplacement> ReplaceFirst(QStringView text, qsizetype from = 0) const;

private:
    std::optional<TReplacement> Replace(QStringView text, qsizetype from, bool all) const;
    void AppendReplacement(QString& out, const QRegularExpressionMatch* match) const;

    TTextMatcher FMatcher;
    // Literal texts and capture group numbers, in order.
    std::vector<std::variant<QString, int>> FPieces;
    QString FError;
};
