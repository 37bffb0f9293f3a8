#include "check/UAcceleratorClash.h"

#include "check/UTextMarks.h"
#include "data/UStrStrings.h"

#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// How many of the other rows a message names.
constexpr int NamedRows = 3;

// The letter the first accelerator of text marks, case-folded; 0 for none.
char32_t AcceleratorLetter(QStringView text)
{
    // Most texts have none, and the editor looks at a group's every text as one is typed.
    if (!text.contains(u'&'))
        return 0;
    TTextMarks marks;
    ScanMarks(text, marks);
    if (marks.FirstAccelerator < 0)
        return 0;
    qsizetype at = marks.FirstAccelerator;
    return QChar::toCaseFolded(NextCodePoint(text, at));
}

QString LetterText(char32_t letter)
{
    return QString::fromUcs4(&letter, 1);
}

struct TMarked {
    char32_t Letter;
    char32_t ReferenceLetter; // 0: the reference marks none
    int Row;

    auto Key() const { return std::tie(Letter, ReferenceLetter, Row); }
    bool operator<(const TMarked& other) const { return Key() < other.Key(); }
};

// The letters of text that no row uses, case-folded, each once, in text order.
QStringList FreeLetters(QStringView text, const QSet<char32_t>& used)
{
    QStringList free;
    QSet<char32_t> seen;
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = NextCodePoint(text, i);
        if (!QChar::isLetter(c))
            continue;
        c = QChar::toCaseFolded(c);
        if (!used.contains(c) && !seen.contains(c)) {
            seen.insert(c);
            free << LetterText(c);
        }
    }
    return free;
}

} // namespace

void CheckAcceleratorClashes(const TEntryList& names, const TEntryList* references, const TEntryList& translations,
                             const std::function<void(int, TCheckProblem)>& found)
{
    std::vector<TMarked> marked;
    QSet<char32_t> used;
    for (int e = 0; e < names.Count(); ++e) {
        const char32_t letter = AcceleratorLetter(translations.LookupValueOf(names, e));
        if (letter == 0)
            continue;
        used.insert(letter);
        marked.push_back({letter, references ? AcceleratorLetter(references->LookupValueOf(names, e)) : 0, e});
    }
    // By letter, then by the reference's letter: the rows a row clashes with
    // are those of its letter outside its own run of reference letters.
    std::sort(marked.begin(), marked.end());
    std::vector<std::pair<int, TCheckProblem>> problems;
    for (size_t first = 0; first < marked.size();) {
        size_t end = first;
        while (end < marked.size() && marked[end].Letter == marked[first].Letter)
            ++end;
        for (size_t i = first; i < end; ++i) {
            const TMarked& row = marked[i];
            // The run of rows that are meant to share the letter with this one.
            size_t runFirst = i, runEnd = i + 1;
            if (row.ReferenceLetter != 0) {
                while (runFirst > first && marked[runFirst - 1].ReferenceLetter == row.ReferenceLetter)
                    --runFirst;
                while (runEnd < end && marked[runEnd].ReferenceLetter == row.ReferenceLetter)
                    ++runEnd;
            }
            const int others = int((end - first) - (runEnd - runFirst));
            if (others == 0)
                continue;
            QStringList named;
            for (size_t j = first; named.size() < NamedRows; ++j) {
                if (j == runFirst)
                    j = runEnd;
                if (j >= end)
                    break;
                named << names.NameAt(marked[j].Row);
            }
            QString message = QStringLiteral("accelerator \"%1\" also in %2").arg(LetterText(row.Letter), named.join(u", "));
            if (others > named.size())
                message += QStringLiteral(" and %1 more").arg(others - named.size());
            const QStringList free = FreeLetters(translations.LookupValueOf(names, row.Row), used);
            message += free.isEmpty() ? QStringLiteral("; no letter of this text is free in the group")
                                      : QStringLiteral("; letters free in the group: ") + free.join(u", ");
            problems.emplace_back(row.Row, RuleProblem(TCheckRule::AcceleratorClash, std::move(message)));
        }
        first = end;
    }
    std::sort(problems.begin(), problems.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [row, problem] : problems)
        found(row, std::move(problem));
}
