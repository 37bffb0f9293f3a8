// The checks of a translation against its reference, row by row and over a file.
#include "check/UCheckFile.h"
#include "check/UCheckRules.h"
#include "data/UStrStrings.h"
#include "data/UOrphans.h"

#include <QtTest>

namespace {

// The ids of the problems, in report order, joined by ",".
QString Ids(const std::vector<TCheckProblem>& problems)
{
    // Keeps the order in which CheckTranslation reported the problems. An empty vector gives an
    // empty string, which is what rows with no problems expect.
    QStringList ids;
    for (const TCheckProblem& problem : problems)
        ids << CheckRuleId(problem.Rule);
    return ids.join(u',');
}

} // namespace

// Tests the rule checks directly on pairs of strings, then the file-level walk in CheckFile and
// the orphan listing and deletion.
class TestCheckRules : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a reference, its translation and the rule ids expected, joined by commas in
    // rule order.
    void problems_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("expected");
        // Rows without problems have an empty expectation.
        const auto row = [](const char* name, const char16_t* reference, const char16_t* translation,
                            const char* expected) {
            QTest::newRow(name) << QString::fromUtf16(reference) << QString::fromUtf16(translation)
                                << QString::fromLatin1(expected);
        };
        // An empty translation or an empty reference yields no problems at all, even where
        // placeholders would otherwise differ.
        row("empty translation is not checked", u"%d files.", u"", "");
        row("empty reference is not checked", u"", u"%d Dateien", "");
        row("translated", u"Open", u"Öffnen", "");

        row("printf kept", u"Hello %s", u"Hallo %s", "");
        row("printf missing", u"%d files", u"Dateien", "placeholders");
        row("printf extra", u"Files", u"%d Dateien", "placeholders");
        // Width and precision belong to the placeholder, so "%5.2f" and "%f" count as different.
        // Flags and length modifiers are kept the same way, yet equal placeholders in another
        // order still pass.
        row("printf width and precision differ", u"%5.2f MB", u"%f MB", "placeholders");
        row("printf flags and length", u"%-10s %lld %05.1f", u"%05.1f %lld %-10s", "");
        row("printf positional reordered", u"%1$s of %2$s", u"%2$s von %1$s", "");
        // Placeholders compare as a multiset: two "%s" in the reference against one in the
        // translation is a difference, even though the kinds match.
        row("printf as multiset", u"%s and %s", u"%s und", "placeholders");
        // A doubled percent is a literal, and a percent before a space starts no placeholder, so
        // losing either in the translation raises nothing.
        row("percent pair is no placeholder", u"100%% done", u"fertig", "");
        row("percent pair before a placeholder", u"%%%d", u"%d %%", "");
        row("percent before a space is no placeholder", u"100% sure", u"sicher", "");
        row("numbered reordered", u"%1 of %2", u"%2 von %1", "");
        row("numbered missing", u"%1 of %2", u"%1 von", "placeholders");
        // "%10" is read as one numbered placeholder with two digits, not as "%1" followed by "0",
        // so it does not match "%1".
        row("numbered two digits", u"%10 items", u"%1 Elemente", "placeholders");
        row("braces reordered", u"{0} of {1}", u"{1} von {0}", "");
        row("braces renamed", u"Hello {name}", u"Hallo {nom}", "placeholders");
        // A format suffix after the colon belongs to the brace placeholder, so "{0:N2}" and "{0}"
        // differ. Doubled braces are literals.
        row("braces with format", u"{0:N2} MB", u"{0} MB", "placeholders");
        row("double braces are no placeholder", u"{{literal}} text", u"{{wörtlich}} Text", "");

        row("accelerator kept", u"&Open", u"Ö&ffnen", "");
        row("accelerator missing", u"&Open", u"Öffnen", "accelerator");
        row("accelerator extra", u"Open", u"Ö&ffnen", "accelerator");
        // At most one accelerator is allowed. "&&" is a literal ampersand, so a lone "&" beside it
        // still counts, and an ampersand before a space is no accelerator.
        row("two accelerators", u"&Open", u"&Öff&nen", "accelerator");
        row("double ampersand is no accelerator", u"Save && Quit", u"Speichern && Beenden", "");
        row("accelerator beside a double ampersand", u"&Save && Quit", u"Speichern && Beenden", "accelerator");
        row("ampersand before a space", u"Tom & Jerry", u"Tom und Jerry", "");

        row("line break lost", u"First\nSecond", u"Erste Zweite", "line-breaks");
        // CR LF counts as one line break, so it matches a lone LF in the translation.
        row("CR LF is one line break", u"First\r\nSecond", u"Erste\nZweite", "");
        row("leading space lost", u" value", u"Wert", "whitespace");
        // Two problems arise here in rule order. The trailing space is lost, and the last
        // non-space character changes from ":" to "x", which is a punctuation difference.
        row("trailing space lost", u"Name: ", u"Name:x", "whitespace,punctuation");
        row("trailing space kept", u"Name: ", u"Nom : ", "");

        row("full stop lost", u"Done.", u"Fertig", "punctuation");
        row("full stop added", u"Done", u"Fertig.", "punctuation");
        row("colon for full stop", u"Done.", u"Fertig:", "punctuation");
        // Ideographic and full-width end marks, and both forms of the Greek question mark
        // including a plain semicolon, count as equal to the reference's ASCII mark.
        row("ideographic full stop", u"Done.", u"完成。", "");
        row("full-width colon", u"Name:", u"名前：", "");
        row("full-width exclamation", u"Stop!", u"停止！", "");
        row("full-width question", u"Sure?", u"确定？", "");
        // The leading inverted question mark raises nothing, because the translation still ends
        // with "?".
        row("Spanish question", u"Really?", u"¿De verdad?", "");
        row("Greek question mark", u"Really?", u"Αλήθεια\u037E", "");
        row("Greek question mark as semicolon", u"Really?", u"Αλήθεια;", "");
        // Three dots and the ellipsis character are interchangeable, but a single full stop does
        // not stand in for a reference's ellipsis.
        row("three dots as ellipsis", u"Wait...", u"Warten…", "");
        row("ellipsis for full stop", u"Wait…", u"Warten.", "punctuation");
        row("punctuation before trailing space", u"Done. ", u"Fertig. ", "");

        // A translation equal to its reference is noted only when the text holds a letter. Digits,
        // printf placeholders or brace placeholders alone raise no note, while a letter beyond the
        // BMP, a surrogate pair in UTF-16, still counts.
        row("same as reference", u"Open", u"Open", "same-as-reference");
        row("same without letters", u"100", u"100", "");
        row("same placeholders only", u"%d/%d", u"%d/%d", "");
        row("same braces only", u"{0}", u"{0}", "");
        row("same with a letter beyond the BMP", u"𝐀", u"𝐀", "same-as-reference");

        // Three rules fire at once, and the ids must come out as placeholders, accelerator,
        // punctuation.
        row("problems in rule order", u"&Save %d files.", u"Speichere Dateien", "placeholders,accelerator,punctuation");
    }
    // Beyond the ids, each problem must carry the severity its rule has in the table, and a
    // non-empty message.
    void problems()
    {
        QFETCH(QString, reference);
        QFETCH(QString, translation);
        QFETCH(QString, expected);
        const std::vector<TCheckProblem> problems = CheckTranslation(reference, translation);
        QCOMPARE(Ids(problems), expected);
        for (const TCheckProblem& problem : problems) {
            QCOMPARE(problem.Severity, CheckRuleSeverity(problem.Rule));
            QVERIFY(!problem.Message.isEmpty());
        }
    }

    // Each of these pairs breaks exactly one rule, and the message must say what differs.
    void messagesNameWhatDiffers_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("translation");
        QTest::addColumn<QString>("message");
        // Missing and extra placeholders are listed separately, as "missing X; extra Y".
        QTest::newRow("placeholders") << "%d of %s" << "%s von {0}" << "placeholders differ: missing %d; extra {0}";
        QTest::newRow("accelerators") << "&Open" << "&Öff&nen" << "2 accelerators \"&\"; one at most";
        // The numbers are counts of line breaks: "a b\nc" has one, while the reference "a\nb\nc"
        // has two.
        QTest::newRow("line breaks") << "a\nb\nc" << "a b\nc" << "1 line breaks; the reference has 2";
        QTest::newRow("punctuation") << "Done." << "Fertig!" << "ends with !; the reference with .";
    }
    void messagesNameWhatDiffers()
    {
        QFETCH(QString, reference);
        QFETCH(QString, translation);
        QFETCH(QString, message);
        const std::vector<TCheckProblem> problems = CheckTranslation(reference, translation);
        QCOMPARE(problems.size(), size_t(1));
        QCOMPARE(problems.front().Message, message);
    }

    // NewlyBroken passes over the rules whose marks a change keeps; it must
    // report what comparing the two texts' checks in full reports.
    void newlyBroken_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char16_t* reference, const char16_t* before,
                            const char16_t* after, const char* expected) {
            QTest::newRow(name) << QString::fromUtf16(reference) << QString::fromUtf16(before)
                                << QString::fromUtf16(after) << QString::fromLatin1(expected);
        };
        // Each row gives a reference, the translation before and after an edit, and the ids
        // NewlyBroken should report for that edit.
        row("marks kept", u"&Open %s.", u"Ö&ffnen %s.", u"Auf&machen %s.", "");
        row("placeholders reordered", u"%1 of %2", u"%1 von %2", u"%2 von %1", "");
        row("placeholder lost", u"%1 of %2", u"%1 von %2", u"%1 von", "placeholders");
        row("another placeholder missing", u"%1 of %2", u"%1 von", u"von %2", "placeholders");
        row("accelerator doubled", u"&Open", u"Ö&ffnen", u"Ö&ff&nen", "accelerator");
        row("line break lost", u"a\nb", u"a\nb", u"a b", "line-breaks");
        row("trailing space lost", u"Name: ", u"Name: ", u"Name:", "whitespace");
        row("full stop lost", u"Done.", u"Fertig.", u"Fertig", "punctuation");
        row("already without full stop", u"Done.", u"Fertig", u"Erledigt", "");
        // A problem present before the edit is not reported again. A problem of the same rule with
        // another message is new, though: the full stop was missing before, and now "!" ends the
        // text.
        row("other final punctuation", u"Done.", u"Fertig", u"Fertig!", "punctuation");
        row("now the reference", u"Open", u"Öffnen", u"Open", "same-as-reference");
        // An empty before-text has no problems, since empty translations are not checked, so every
        // problem of the after-text is new. An empty after-text yields none.
        row("from empty", u"Done.", u"", u"Fertig", "punctuation");
        row("to empty", u"Done.", u"Fertig.", u"", "");
    }
    void newlyBroken()
    {
        QFETCH(QString, reference);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        // The ids are checked first. Then the result must equal the full recomputation, kept in
        // order: the after-text's problems minus any that equal one of the before-text's.
        const std::vector<TCheckProblem> broken = NewlyBroken(reference, before, after);
        QCOMPARE(Ids(broken), expected);
        std::vector<TCheckProblem> compared = CheckTranslation(reference, after);
        const std::vector<TCheckProblem> old = CheckTranslation(reference, before);
        // Removal uses TCheckProblem's equality, so a problem of the same rule with a different
        // message is kept.
        std::erase_if(compared, [&](const TCheckProblem& problem) {
            return std::find(old.begin(), old.end(), problem) != old.end();
        });
        QCOMPARE(broken, compared);
    }

    void severities()
    {
        // Placeholders is the only error. The four layout and punctuation rules are warnings, and
        // same-as-reference is a note.
        QCOMPARE(CheckRuleSeverity(TCheckRule::Placeholders), TCheckSeverity::Error);
        for (TCheckRule rule : {TCheckRule::Accelerator, TCheckRule::LineBreaks, TCheckRule::Whitespace,
                                TCheckRule::Punctuation})
            QCOMPARE(CheckRuleSeverity(rule), TCheckSeverity::Warning);
        QCOMPARE(CheckRuleSeverity(TCheckRule::SameAsReference), TCheckSeverity::Note);
    }

    void disabledRulesAreSkipped()
    {
        QString unknown;
        // The list still yields a result with an empty id in it. Disabling placeholders and
        // punctuation leaves only the accelerator problem of the three-problem example.
        const std::optional<TDisabledRules> disabled =
            DisabledRulesFromIds({"placeholders", "", "punctuation"}, &unknown);
        QVERIFY(disabled);
        QCOMPARE(Ids(CheckTranslation(u"&Save %d files.", u"Speichere Dateien", *disabled)),
                 QStringLiteral("accelerator"));

        // One unknown id makes the whole result empty, even after a known id, and that id is
        // written to the out parameter.
        QVERIFY(!DisabledRulesFromIds({"accelerator", "grammar"}, &unknown));
        QCOMPARE(unknown, QStringLiteral("grammar"));
        // Every id the table names is accepted back.
        for (int r = 0; r < CheckRuleCount; ++r)
            QVERIFY(DisabledRulesFromIds({CheckRuleId(TCheckRule(r))}));
    }

    // CheckFile walks sections and entries in the globalized order, not in the order values were
    // set into the reference or the translation.
    void fileIsCheckedInTreeOrder()
    {
        TStrStrings globalized, from, to;
        // The globalized entries all have empty values, so KeepEmpty is set before they are added.
        globalized.KeepEmpty = true;
        for (const char* name : {"a", "b", "c", "d"})
            globalized.SetValue("Second", name, "");
        globalized.SetValue("First", "x", "");
        // NoReference/y has a translation but no reference, so it yields no row.
        globalized.SetValue("NoReference", "y", "");

        // Section and entry names are matched without regard to case, so "first"/"X" supplies the
        // reference for First/x.
        from.SetValue("first", "X", "Open");   // names match ignoring case
        from.SetValue("Second", "d", "%d files");
        from.SetValue("Second", "a", "Done.");
        from.SetValue("Second", "b", "Fine");  // no translation: not checked
        to.SetValue("Second", "a", "Fertig");
        to.SetValue("Second", "d", "Dateien.");
        to.SetValue("Second", "c", "Ohne Vorlage"); // no reference: not checked
        to.SetValue("First", "x", "Open");
        to.SetValue("NoReference", "y", "%s");

        // Rows come back only for entries with problems. Each is addressed by section and entry
        // index in globalized order: Second is section 0, with a at 0 and d at 3, and First is
        // section 1.
        const std::vector<TRowProblems> rows = CheckFile(globalized, from, to);
        QCOMPARE(rows.size(), size_t(3));
        QCOMPARE(std::pair(rows[0].Section, rows[0].Entry), std::pair(0, 0)); // Second/a
        QCOMPARE(Ids(rows[0].Problems), QStringLiteral("punctuation"));
        QCOMPARE(std::pair(rows[1].Section, rows[1].Entry), std::pair(0, 3)); // Second/d
        // "%d files" against "Dateien." loses the placeholder and gains a full stop.
        QCOMPARE(Ids(rows[1].Problems), QStringLiteral("placeholders,punctuation"));
        QCOMPARE(std::pair(rows[2].Section, rows[2].Entry), std::pair(1, 0)); // First/x
        QCOMPARE(Ids(rows[2].Problems), QStringLiteral("same-as-reference"));
        // Placeholders gives the one error, the two punctuation problems the two warnings, and
        // same-as-reference the one note.
        QCOMPARE(CountProblems(rows), (TCheckCounts{1, 2, 1}));

        TDisabledRules disabled;
        disabled.set(size_t(TCheckRule::Punctuation));
        // Disabling punctuation drops Second/a, whose only problem it was. Second/d keeps its
        // placeholders problem, so two rows remain.
        QCOMPARE(CheckFile(globalized, from, to, disabled).size(), size_t(2));
    }

    void orphansListedAsDeleted()
    {
        TStrStrings globalized, to;
        globalized.KeepEmpty = true;
        globalized.SetValue("Main", "Title", "");
        globalized.SetValue("Main", "Open", "");
        globalized.SetValue("Kept", "k", "");
        to.SetValue("Old", "one", "1");
        // MAIN/title matches Main/Title without regard to case, so it is no orphan, while
        // MAIN/Stale is.
        to.SetValue("MAIN", "title", "Titel"); // known ignoring case
        to.SetValue("MAIN", "Stale", "alt");
        to.SetValue("Old", "two", "2");
        to.SetValue("Kept", "gone", "weg");

        const std::vector<TOrphan> orphans = ListOrphants(to, globalized);
        // Orphans are grouped by section, in the order each section first appears in the
        // translation, and keep the translation's own spelling. Old/two therefore comes before
        // MAIN/Stale, although it was added later.
        const std::vector<TOrphan> expected{{"Old", "one"}, {"Old", "two"}, {"MAIN", "Stale"}, {"Kept", "gone"}};
        QCOMPARE(orphans, expected);
        // DeleteOrphants returns the number it removed, and afterwards nothing is listed.
        QCOMPARE(DeleteOrphants(to, globalized), int(expected.size()));
        QVERIFY(ListOrphants(to, globalized).empty());
    }
};

QTEST_GUILESS_MAIN(TestCheckRules)
#include "test_check_rules.moc"
