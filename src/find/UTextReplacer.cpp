/*
 * Builds replaced texts from a matcher's finds. The constructor splits the replacement into
 * literal pieces and capture group numbers, then checks those numbers against the expression.
 * Replace walks the matches with the matcher's FindIn and NextFrom, copying the text between
 * matches and appending the pieces for each one. ReplaceAll and ReplaceFirst differ only in
 * whether the walk stops after the first match.
 */
#include "find/UTextReplacer.h"

namespace {

// The replacement's pieces: literal text, and with a regular expression the
// "\N" references to capture groups, whose highest number goes to `highest`.
std::vector<std::variant<QString, int>> ParseReplacement(const QString& replacement, bool expression, int& highest)
{
    std::vector<std::variant<QString, int>> pieces;
    highest = 0;
    // Without an expression the whole replacement is one literal piece, so backslashes stay as
    // written and AppendReplacement never needs a match.
    if (!expression) {
        pieces.emplace_back(replacement);
        return pieces;
    }
    QString literal;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        // Only an ASCII digit right after a backslash makes a reference, and only one digit is
        // read: "\12" is group 1 followed by a literal "2".
        if (c == u'\\' && next.isDigit() && next.unicode() < 0x80) {
            if (!literal.isEmpty())
                pieces.emplace_back(std::exchange(literal, QString()));
            const int group = next.unicode() - u'0';
            pieces.emplace_back(group);
            highest = std::max(highest, group);
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            literal += c;
            ++i;
        } else {
            literal += c;
        }
    }
    if (!literal.isEmpty())
        pieces.emplace_back(literal);
    return pieces;
}

} // namespace

TTextReplacer::TTextReplacer(const TFindOptions& options, const QString& replacement) : FMatcher(options)
{
    int highest = 0;
    FPieces = ParseReplacement(replacement, options.RegularExpression, highest);
    // An invalid expression makes the matcher's error the replacer's own, and the group check is
    // skipped.
    if (!FMatcher.IsValid()) {
        FError = FMatcher.ErrorText();
        return;
    }
    if (!options.RegularExpression || FMatcher.IsEmpty())
        return;
    // Groups are counted on the translator's own pattern; "\0" always passes, since highest never
    // goes below zero.
    const int groups = QRegularExpression(options.Text).captureCount();
    if (highest > groups)
        FError = groups == 0 ? QStringLiteral("\\%1 in the replacement: the expression has no groups").arg(highest)
                             : QStringLiteral("\\%1 in the replacement: the expression has only %2 group%3")
                                   .arg(highest)
                                   .arg(groups)
                                   .arg(groups == 1 ? "" : "s");
}

std::optional<TReplacement> TTextReplacer::ReplaceAll(QStringView text) const
{
    return Replace(text, 0, true);
}

std::optional<TReplacement> TTextReplacer::ReplaceFirst(QStringView text, qsizetype from) const
{
    return Replace(text, from, false);
}

std::optional<TReplacement> TTextReplacer::Replace(QStringView text, qsizetype from, bool all) const
{
    std::optional<TReplacement> result;
    if (!IsValid())
        return result;
    // Only an expression's replacement reads the match.
    std::optional<QRegularExpressionMatch> match;
    if (FMatcher.Options().RegularExpression)
        match.emplace();
    qsizetype copied = 0; // text up to here is in the result
    for (qsizetype at = from; at <= text.size();) {
        const std::optional<TTextSpan> found = FMatcher.FindIn(text, at, match ? &*match : nullptr);
        if (!found)
            break;
        // The result is created only on the first match, so when nothing matches the caller gets
        // nullopt rather than an unchanged copy.
        if (!result) {
            result.emplace();
            result->Text.reserve(text.size() + 16);
        }
        QString& out = result->Text;
        // The text between the previous match's end and this match is copied as it stands.
        out += text.mid(copied, found->Start - copied);
        const qsizetype start = out.size();
        AppendReplacement(out, match ? &*match : nullptr);
        result->Old.push_back(*found);
        // Old spans count in the input text and New ones in the output: with "aXb" and X replaced
        // by "YY", Old holds {1,1} and New holds {1,2}.
        result->New.push_back({start, out.size() - start});
        copied = found->End();
        if (!all)
            break;
        // NextFrom steps past an empty match, so the loop cannot find it again at the same place.
        at = TTextMatcher::NextFrom(text, *found);
    }
    // A search given up part way must not apply half its replacements.
    if (FMatcher.TooCostly())
        result.reset();
    else if (result)
        result->Text += text.mid(copied);
    // One object returned on every path, built in the caller's place: moving
    // a replacement moves its spans one by one.
    return result;
}

void TTextReplacer::AppendReplacement(QString& out, const QRegularExpressionMatch* match) const
{
    // Group references are only parsed with an expression, where Replace always passes a match; a
    // group that took no part in the match adds nothing.
    for (const auto& piece : FPieces) {
        if (const QString* literal = std::get_if<QString>(&piece))
            out += *literal;
        else if (match)
            out += match->capturedView(std::get<int>(piece));
    }
}
