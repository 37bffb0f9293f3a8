// Spelling a German translation of 500,000 rows as lingrid-tool check
// --spelling does, and one cell of 200 characters as the editor spells it at
// each keystroke.
#include "Bench.h"

#include "check/UCheckFile.h"
#include "data/UStrStrings.h"
#include "editor/USpellHighlighter.h"
#include "spell/USpellLanguage.h"
#include "spell/USpeller.h"

#include <QFile>
#include <QPlainTextDocumentLayout>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>

namespace {

// Words the dictionary knows, its stems taken from its .dic file.
QStringList Vocabulary(const TSpeller& speller, int count)
{
    QString dic = SpellDictionaryPath(speller.DictionaryName());
    // The word list sits beside the affix file under the same name with the .dic extension.
    dic.replace(QStringLiteral(".aff"), QStringLiteral(".dic"));
    QFile file(dic);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QStringList words;
    // Takes every seventh line, dropping each entry's affix flags after the slash, and keeps a
    // word only if it is longer than two letters, splits into exactly itself and the speller knows
    // it; the length rule lets Misspellings swap letters 1 and 2.
    for (qsizetype i = 0; i < lines.size() && words.size() < count; i += 7) {
        const QString word = lines[i].section(u'/', 0, 0).trimmed();
        const QList<TSpellWord> spelt = SpellWords(word);
        if (word.size() > 2 && spelt.size() == 1 && spelt[0].Word == word && speller.IsKnown(word))
            words.append(word);
    }
    // May hold fewer than count words, or none when the file cannot be opened.
    return words;
}

// Words of the vocabulary with two letters swapped that the dictionary does not know.
QStringList Misspellings(const TSpeller& speller, const QStringList& vocabulary, int count)
{
    QStringList words;
    // Every 37th word with its second and third letters swapped; a swap that still gives a known
    // word is skipped, so fewer than count may come back.
    for (qsizetype i = 0; i < vocabulary.size() && words.size() < count; i += 37) {
        QString word = vocabulary[i];
        std::swap(word[1], word[2]);
        if (!speller.IsKnown(word))
            words.append(word);
    }
    return words;
}

QString Sentence(QRandomGenerator& random, const QStringList& vocabulary, int length)
{
    QString text;
    // Words are added until the length is reached; dropping the last space and adding the period
    // keeps the result at least length characters long.
    while (text.size() < length)
        text += vocabulary[random.bounded(int(vocabulary.size()))] + u' ';
    return text.trimmed() + u'.';
}

} // namespace

LINGRID_BENCH("spelling")
{
    const std::unique_ptr<TSpeller> german = TSpeller::ForLanguage(QStringLiteral("de"));
    if (!german) {
        qWarning("no German dictionary: scripts/install-deps installs one");
        // Without a dictionary the bench prints no figures.
        return;
    }
    const QStringList vocabulary = Vocabulary(*german, 5000);
    const QStringList misspellings = Misspellings(*german, vocabulary, 40);

    // 2,000 groups of 250 rows, 40 to 120 characters of German each; every
    // 500th row holds one of 40 misspelt words.
    QRandomGenerator random(2024);
    TStrStrings globalized, reference, translation;
    globalized.KeepEmpty = true;
    int row = 0;
    for (int s = 0; s < 2000; ++s) {
        const QString section = QStringLiteral("Form%1").arg(s);
        for (int e = 0; e < 250; ++e, ++row) {
            const QString name = QStringLiteral("Caption%1").arg(e);
            globalized.SetValue(section, name, QString());
            reference.SetValue(section, name, QStringLiteral("Reference text."));
            // bounded(40, 121) yields 40 to 120, the upper bound excluded.
            QString text = Sentence(random, vocabulary, random.bounded(40, 121));
            if (row % 500 == 0)
                text = misspellings[(row / 500) % misspellings.size()] + u' ' + text;
            translation.SetValue(section, name, text);
        }
    }

    size_t rows = 0;
    const double plainMs = BestMs(1, [&] {
        // Each measured run makes its own speller, so both figures include creating one.
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(QStringLiteral("de"));
        rows = CheckFile(globalized, reference, translation, {}, speller.get()).size();
    });
    const double reportMs = BestMs(1, [&] {
        const std::unique_ptr<TSpeller> speller = TSpeller::ForLanguage(QStringLiteral("de"));
        speller->SuggestInMessages = true;
        CheckFile(globalized, reference, translation, {}, speller.get());
    });
    PrintFigure(QStringLiteral("rows with problems of 500,000"), double(rows), QStringLiteral("rows"));
    PrintFigure(QStringLiteral("CheckFile with spelling, no suggestions"), plainMs, QStringLiteral("ms"));
    PrintFigure(QStringLiteral("the same with suggestions, as check --spelling (target <= 20000)"),
                reportMs, QStringLiteral("ms"));
    // The extra time over the plain pass, shared out over the distinct misspelt words, since only
    // they need suggestions.
    PrintFigure(QStringLiteral("  of which suggestions, per distinct unknown word"),
                (reportMs - plainMs) / double(misspellings.size()), QStringLiteral("ms"));

    // Keystrokes at the end of a 200-character cell, as the cell editor's
    // document takes them: each spells the line again and sets its waves.
    constexpr int Keystrokes = 200;
    // Sentence returns at least 200 characters, so left(200) cuts the cell to exactly 200.
    const QString cell = Sentence(random, vocabulary, 200).left(200);
    const QString typed = Sentence(random, vocabulary, Keystrokes).left(Keystrokes);
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    TSpellHighlighter highlighter(&document);
    highlighter.SetSpeller(german.get());
    const double cellMs = BestMs(3, [&] {
        // Every run starts again from the same 200-character cell and inserts one character at a
        // time, so the highlighter spells the line after each insertion.
        document.setPlainText(cell);
        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        for (const QChar c : typed)
            cursor.insertText(QString(c));
    });
    // An unknown word appended to the cell, so that the highlighter has a wave to set.
    document.setPlainText(cell + QStringLiteral(" Fernshen"));
    if (document.begin().layout()->formats().isEmpty())
        qWarning("the highlighter set no wave");
    // The run's time over 200 keystrokes, resetting the text included.
    PrintFigure(QStringLiteral("a keystroke in a 200-character cell, its waves set (target <= 1)"),
                cellMs / Keystrokes, QStringLiteral("ms"));
}
