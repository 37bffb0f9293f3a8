/*
 * Tests text replacement from three sides: TTextReplacer on single strings, PreviewReplaceAll over
 * a small set of tables, and TProblemIndex with its row filter. Each replacement is compared as
 * one string built by Marked, so that a failure shows the old text, the new text and both lists of
 * spans. Preview rows are compared as formatted lines, once without a progress index and once with
 * one. Every test builds its own TTables, and onlyProblems changes its copy's translations before
 * indexing.
 */
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"
#include "find/UReplacePreview.h"
#include "find/URowFilter.h"
#include "find/URowTests.h"
#include "find/UTextReplacer.h"
#include "rows/UGroupRows.h"
#include "rows/UProgressIndex.h"

#include <QtTest>

namespace {

// The flag letters can come in any order and any mix; "rw" gives a case-insensitive regular
// expression that matches whole words only.
TFindOptions Options(const QString& text, const QString& flags)
{
    return {text, flags.contains(u'c'), flags.contains(u'w'), flags.contains(u'r')};
}

// The replacement written into the old text as "[old→new]" at each replaced
// match, so that one string shows both texts and both lists of spans.
QString Marked(QStringView before, const TReplacement& after)
{
    // Old and New are read pairwise by index, so a length mismatch returns a text that no expected
    // row holds instead of reading past either list.
    if (after.Old.size() != after.New.size())
        return QStringLiteral("spans out of step");
    QString marked;
    // copied is where the previous old span ended in before. For "a 12 b 3" with old spans (2,2)
    // and (7,1), the loop copies "a ", then "[12→<12>\]", then " b ", then the second bracket, and
    // the tail is empty.
    qsizetype copied = 0;
    for (qsizetype i = 0; i < after.Old.size(); ++i) {
        const TTextSpan old = after.Old[i];
        marked += before.mid(copied, old.Start - copied);
        marked += u'[';
        marked += before.mid(old.Start, old.Length);
        marked += u'→';
        // New spans index into after.Text, the whole replaced string, not into before.
        marked += QStringView(after.Text).mid(after.New[i].Start, after.New[i].Length);
        marked += u']';
        copied = old.End();
    }
    return marked + before.mid(copied).toString();
}

// Two groups; Menu repeats a name in other letter case and Tail repeats Menu.
struct TTables {
    TStrStrings Globalized, From, To;
    // Rows report their group as an index into this list: 0 is Menu and 1 is Dialog.
    QStringList Groups{"Menu", "Dialog", "menu"};

    TTables()
    {
        // Set before the rows below are stored, since every Globalized entry gets an empty value.
        Globalized.KeepEmpty = true;
        const QList<std::tuple<QString, QString, QString, QString>> rows = {
            {"Menu", "Open", "Open file", "Datei öffnen"},
            {"Menu", "Count", "%d files", "%d Dateien"},
            {"Menu", "Save", "Save", "Sichern"},
            {"Dialog", "Ask", "Delete the file?", "Datei löschen?"},
            {"Dialog", "Empty", "File", ""},
        };
        for (const auto& [group, name, from, to] : rows) {
            // Globalized holds only the names, From holds the reference texts and To the
            // translations; Dialog/Empty has an empty translation for the "^$" preview row.
            Globalized.SetValue(group, name, QString());
            From.SetValue(group, name, from);
            To.SetValue(group, name, to);
        }
        // Per its comment this line names the same entry as Open, so the preview rows show that an
        // entry is still listed once.
        Globalized.GetSection("Menu")->Append("OPEN="); // the same entry as Open
        Globalized.AddSection("menu");                  // the same group as Menu
    }
    TSearchTables Search() const { return TSearchTables(Globalized, From, To, Groups); }
};

} // namespace

// Registers TTextSpan as a Qt metatype so it can be carried in a QVariant.
Q_DECLARE_METATYPE(TTextSpan)

class TestReplace : public QObject {
    Q_OBJECT
private slots:
    // flags: c match case, w whole words, r regular expression; marked "" for
    // no match.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("marked");

        QTest::newRow("plain") << "file" << "" << "document" << "Open file, save file"
                               << "Open [file→document], save [file→document]";
        QTest::newRow("case off") << "FILE" << "" << "x" << "File, file" << "[File→x], [file→x]";
        QTest::newRow("case on") << "File" << "c" << "Doc" << "File, file" << "[File→Doc], file";
        // With case off the search is folded, so "strasse" matches "Straße" and the old span
        // covers only the six characters of "Straße".
        QTest::newRow("case off, folded match") << "strasse" << "" << "Weg" << "Die Straße." << "Die [Straße→Weg].";
        QTest::newRow("whole words") << "file" << "w" << "doc" << "file files profile file"
                                     << "[file→doc] files profile [file→doc]";
        QTest::newRow("regex with captures") << "(\\w+) (\\w+)" << "r" << "\\2 \\1" << "hello world!"
                                             << "[hello world→world hello]!";
        QTest::newRow("regex, whole match and backslash") << "\\d+" << "r" << "<\\0>\\\\" << "a 12 b 3"
                                                          << "a [12→<12>\\] b [3→<3>\\]";
        // In the replacement, a backslash before anything other than a digit or another backslash
        // is kept as written.
        QTest::newRow("regex, other escapes kept") << "a" << "r" << "\\n\\x" << "a" << "[a→\\n\\x]";
        QTest::newRow("regex, case off, whole words") << "DATEI" << "rw" << "Akte" << "Datei Dateien"
                                                      << "[Datei→Akte] Dateien";
        // x* matches empty at offsets 0, 1 and 2, so three insertions and no characters removed.
        QTest::newRow("regex, empty matches") << "x*" << "r" << "-" << "ab" << "[→-]a[→-]b[→-]";
        // The empty match before b lies after the surrogate pair, never between its halves.
        QTest::newRow("regex, empty match by a surrogate pair")
            << "(?=b)|$" << "r" << "|" << QString::fromUtf8("\U00010400b") << QString::fromUtf8("\U00010400[→|]b[→|]");
        // Without r the replacement's backslashes are literal text.
        QTest::newRow("plain text with backslashes") << "\\1" << "" << "\\2" << "a\\1" << "a[\\1→\\2]";
        QTest::newRow("nothing matches") << "zzz" << "" << "y" << "Open file" << "";
        QTest::newRow("empty text to find") << "" << "" << "y" << "Open file" << "";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(QString, replacement);
        QFETCH(QString, subject);
        QFETCH(QString, marked);

        const TTextReplacer replacer(Options(text, flags), replacement);
        QVERIFY2(replacer.IsValid(), qPrintable(replacer.ErrorText()));
        const std::optional<TReplacement> after = replacer.ReplaceAll(subject);
        // A result without a value maps to the empty string that the "no match" rows expect.
        QCOMPARE(after ? Marked(subject, *after) : QString(), marked);
    }

    void replaceFirst()
    {
        const TTextReplacer replacer(Options("a", ""), "b");
        const QString subject = "a A a";
        QCOMPARE(Marked(subject, *replacer.ReplaceFirst(subject)), QString("[a→b] A a"));
        // The second argument is the offset to search from; from 1 the next case-insensitive match
        // is "A" at 2.
        QCOMPARE(Marked(subject, *replacer.ReplaceFirst(subject, 1)), QString("a [A→b] a"));
        // "a A a" has no match at or after offset 5, so no replacement is given.
        QVERIFY(!replacer.ReplaceFirst(subject, 5));
        const TTextReplacer captures(Options("(\\d)(\\d)", "r"), "\\2\\1");
        // From offset 1 the first two-digit match is "34", so only it is swapped.
        QCOMPARE(captures.ReplaceFirst(u"12 34", 1)->Text, QString("12 43"));
    }

    void invalid_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("error");
        QTest::newRow("group beyond the expression's")
            << "(a)(b)" << "\\3" << "\\3 in the replacement: the expression has only 2 groups";
        QTest::newRow("no groups") << "ab" << "x\\1" << "\\1 in the replacement: the expression has no groups";
        QTest::newRow("invalid expression") << "(a" << "x" << "missing closing parenthesis";
    }
    void invalid()
    {
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        QFETCH(QString, error);
        const TTextReplacer replacer(Options(text, "r"), replacement);
        QVERIFY(!replacer.IsValid());
        QCOMPARE(replacer.ErrorText(), error);
        // An invalid replacer gives no result even on text that its expression might match.
        QVERIFY(!replacer.ReplaceAll(u"ab (a b"));
    }

    // Rows listed: "group/index before→after (broken rule ids)".
    void preview_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("onlyEmptyShown"); // a filter that shows the untranslated rows only
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("plain, each entry once")
            << "datei" << "" << "Akte" << false
            << QStringList{"0/0 Datei öffnen→Akte öffnen ()", "0/1 %d Dateien→%d Akteen ()",
                           "1/0 Datei löschen?→Akte löschen? ()"};
        QTest::newRow("case on") << "datei" << "c" << "Akte" << false << QStringList{};
        QTest::newRow("whole words") << "Datei" << "w" << "Akte" << false
                                     << QStringList{"0/0 Datei öffnen→Akte öffnen ()",
                                                    "1/0 Datei löschen?→Akte löschen? ()"};
        QTest::newRow("regex with captures")
            << "(\\w+) (\\w+)\\?" << "r" << "\\2 \\1?" << false << QStringList{"1/0 Datei löschen?→löschen Datei? ()"};
        QTest::newRow("a placeholder lost")
            << "%d " << "" << "" << false << QStringList{"0/1 %d Dateien→Dateien (placeholders)"};
        QTest::newRow("broken twice, only the new ones reported")
            << "?" << "" << "" << false << QStringList{"1/0 Datei löschen?→Datei löschen (punctuation)"};
        // With case off "Sichern" is found and replaced by a different text, so the row is listed.
        QTest::newRow("a text that stays the same") << "Sichern" << "" << "sichern" << false
                                                    << QStringList{"0/2 Sichern→sichern ()"};
        // A replacement that leaves the text as it was gives no row.
        QTest::newRow("same text back") << "Sichern" << "c" << "Sichern" << false << QStringList{};
        QTest::newRow("nothing matches") << "Ordner" << "" << "Akte" << false << QStringList{};
        // The filter shows only untranslated rows, and none of them contains "datei".
        QTest::newRow("filter on") << "datei" << "" << "Akte" << true << QStringList{};
        // "^$" matches only the empty translation of Dialog/Empty; its new text "File" equals the
        // reference "File", which breaks same-as-reference.
        QTest::newRow("filter on, empty translations") << "^$" << "r" << "File" << true
                                                       << QStringList{"1/1 →File (same-as-reference)"};
    }
    void preview()
    {
        QFETCH(QString, text);
        QFETCH(QString, flags);
        QFETCH(QString, replacement);
        QFETCH(bool, onlyEmptyShown);
        QFETCH(QStringList, rows);

        const TTables t;
        // With the progress index, a group whose tables hold its names in its
        // order (Dialog) is read without lookups; the lists must not differ.
        TGroupRows groupRows;
        groupRows.Build(t.Globalized);
        TProgressIndex progress;
        progress.Build(groupRows, t.To);
        // The preview runs once without the progress index and once with it, and both runs must
        // list the same rows.
        for (const TProgressIndex* index : std::initializer_list<const TProgressIndex*>{nullptr, &progress}) {
            const TSearchTables tables(t.Globalized, t.From, t.To, t.Groups, index);
            TRowFilter filter;
            if (onlyEmptyShown)
                filter.Build(tables, true, nullptr, fcAll);
            QStringList listed;
            for (const TReplaceRow& row :
                 PreviewReplaceAll(tables, filter, TTextReplacer(Options(text, flags), replacement))) {
                QStringList broken;
                for (const TCheckProblem& problem : row.Broken)
                    broken << CheckRuleId(problem.Rule);
                listed << QStringLiteral("%1/%2 %3→%4 (%5)")
                              .arg(row.Row.Group)
                              .arg(row.Row.Index)
                              .arg(row.Before, row.After, broken.join(u','));
            }
            QCOMPARE(listed, rows);
        }
    }

    // Only Problems shows rows with errors or warnings; Next Problem passes
    // over rows with notes alone unless it is to stop at notes.
    void onlyProblems()
    {
        TTables t;
        t.To.SetValue("Menu", "Save", "Save");      // a note: same as the reference
        t.To.SetValue("Menu", "Count", "Dateien");  // an error: %d lost
        t.To.SetValue("Dialog", "Ask", "Löschen");  // a warning: "?" lost
        TGroupRows groups;
        groups.Build(t.Globalized);
        TProblemIndex problems;
        problems.Build(groups, t.From, t.To, {});
        const TSearchTables tables(t.Globalized, t.From, t.To, {"Menu", "Dialog"});
        TRowFilter filter;
        filter.Build(tables, false, nullptr, fcAll, ProblemRows(problems));
        // In Menu only Count is shown: Save carries only a note and Open has no problem.
        QCOMPARE(*filter.ShownRows(0), std::vector<int>{1});
        QCOMPARE(*filter.ShownRows(1), std::vector<int>{0});

        // By default the search stops at notes, so forward from Menu/1 it finds Save at 0/2.
        QCOMPARE(problems.FindProblem({0, 1}, TSearchDirection::Forward), (TRowPos{0, 2}));
        // With notes passed over, the next row forward is the warning at Dialog/0.
        QCOMPARE(problems.FindProblem({0, 1}, TSearchDirection::Forward, false), (TRowPos{1, 0}));
        QCOMPARE(problems.FindProblem({1, 0}, TSearchDirection::Backward), (TRowPos{0, 2}));
        QCOMPARE(problems.FindProblem({1, 0}, TSearchDirection::Backward, false), (TRowPos{0, 1}));
        // Backward from Menu/1 with notes passed over, only Open at 0/0 is left and it has no
        // problem, so nothing is found.
        QVERIFY(!problems.FindProblem({0, 1}, TSearchDirection::Backward, false));
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestReplace)
#include "test_replace.moc"
