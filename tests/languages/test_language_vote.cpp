// The checks the other languages vote on, and accelerator clashes, alone and
// in the editor's problem index.
#include "check/UAcceleratorClash.h"
#include "check/UCheckLanguages.h"
#include "check/ULanguageVote.h"
#include "check/UProblemIndex.h"
#include "data/UStrStrings.h"

#include <QtTest>

namespace {

// "rule-id: message" of each problem.
QStringList Described(const std::vector<TCheckProblem>& problems)
{
    QStringList lines;
    for (const TCheckProblem& p : problems)
        lines << CheckRuleId(p.Rule) + QStringLiteral(": ") + p.Message;
    return lines;
}

TDisabledRules Only(std::initializer_list<TCheckRule> rules)
{
    // Every rule starts disabled and the listed ones are switched back on by their enum value, so
    // a check runs just those rules.
    TDisabledRules disabled;
    disabled.set();
    for (TCheckRule rule : rules)
        disabled.reset(size_t(rule));
    return disabled;
}

// These are the three rules that depend on the other languages, used to keep the remaining rules
// out of a check.
const TDisabledRules VoteRules =
    Only({TCheckRule::DisagreesWithLanguages, TCheckRule::ReferenceSuspect, TCheckRule::TooWide});

std::shared_ptr<TStrStrings> Fixture(const QString& name)
{
    // Each call loads a fresh table, so a test may change it without affecting any other.
    auto table = std::make_shared<TStrStrings>();
    table->LoadFromFile(QStringLiteral(LINGRID_FIXTURES) + name);
    return table;
}

// The fixture folder as the editor holds it: English the reference, one
// language the translation at work and the others beside it. Nederlands
// lacks the full stop the others have; Espanol a placeholder and it is too
// wide once; the reference lacks a full stop all have; Deutsch marks one
// accelerator letter twice.
struct TFolder {
    std::shared_ptr<TStrStrings> Globalized = Fixture("languages-globalized.xml");
    std::shared_ptr<TStrStrings> Reference = Fixture("lang/English.xml");
    std::shared_ptr<TStrStrings> Translation;
    TOtherLanguages Others;
    TGroupRows Rows;

    // Every one of the four files except the translation becomes an other language, in this list's
    // order. With Nederlands as the translation, index 0 is Deutsch and index 2 is Francais.
    explicit TFolder(const QString& translation) : Translation(Fixture("lang/" + translation))
    {
        for (const QString& name : {"Deutsch.xml", "Espanol.xml", "Francais.xml", "Nederlands.xml"})
            if (name != translation)
                Others.push_back(Fixture("lang/" + name));
        // The rows are built only after the member initializers have loaded Globalized.
        Rows.Build(*Globalized);
    }

    // What CheckLanguages finds in the translation with others voting.
    TCheckCounts Checked(const TOtherLanguages& others, TDisabledRules disabled = {}) const
    {
        std::vector<const TStrStrings*> tables;
        for (const auto& table : others)
            tables.push_back(table.get());
        // The translation goes last, and the one-element span of its index marks it as the only
        // table checked. The callback adds up each row's problems.
        tables.push_back(Translation.get());
        const int translation = int(tables.size()) - 1;
        TCheckCounts counts;
        CheckLanguages(*Globalized, *Reference, tables, std::span(&translation, 1), disabled, TVoteOptions(),
                       [&](int, const TRowProblems& row) { counts.Add(row.Problems); });
        return counts;
    }

    // The rule ids of the index's problems at a row ("Section/Name").
    QStringList RulesAt(const TProblemIndex& index, const QString& row) const
    {
        // The text before the slash names the group and the text after it names the row.
        const int group = Rows.GroupNamed(row.section(u'/', 0, 0));
        const std::vector<TCheckProblem>* problems =
            index.ProblemsAt(group, Rows.FirstRowNamed(group, row.section(u'/', 1)));
        QStringList rules;
        // A null result from ProblemsAt is read as no problems at that row.
        for (const TCheckProblem& problem : problems ? *problems : std::vector<TCheckProblem>())
            rules << CheckRuleId(problem.Rule);
        return rules;
    }
};

} // namespace

class TestLanguageVote : public QObject {
    Q_OBJECT
private slots:
    // texts[0] is checked against texts[1...] and the reference.
    void vote_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("problems");
        // In every row a text votes only when it is not empty. A majority needs more than half of
        // the other languages that vote, and at least two of them.
        QTest::newRow("agrees with all") << "Save." << QStringList{"Sichern.", "Salvar.", "Opslaan."} << QStringList{};
        QTest::newRow("missing full stop")
            << "Save." << QStringList{"Sichern", "Salvar.", "Opslaan.", "Guardar."}
            << QStringList{"disagrees-with-languages: unlike most other languages and the reference: "
                           "final punctuation none, 3 of 3 other languages \".\""};
        // Placeholders are compared as a set, so "%2 av %1" counts as "%1 %2". All three differing
        // marks go into one problem.
        QTest::newRow("several marks, one problem")
            << "%1 of %2 files\n" << QStringList{"%1 Dateien ", "%1 de %2 fichiers\n", "%2 av %1 filer\n"}
            << QStringList{"disagrees-with-languages: unlike most other languages and the reference: "
                           "placeholders \"%1\", 2 of 2 other languages \"%1 %2\"; "
                           "line breaks 0, 2 of 2 other languages 1; "
                           "trailing white space \" \", 2 of 2 other languages \"\n\""};
        // When the text agrees with the others and the reference does not, the reference is
        // reported instead of the text.
        QTest::newRow("reference unlike the rest")
            << "Open the file" << QStringList{"Datei öffnen.", "Ouvrir.", "Abrir."}
            << QStringList{"reference-suspect: the reference is unlike most languages: "
                           "final punctuation \".\" as in 2 of 2 other languages, the reference none"};
        // A text that matches the reference is not reported, even when the other languages differ
        // from both.
        QTest::newRow("reference and text alike, others not")
            << "&Open" << QStringList{"Ö&ffnen", "Ouvrir", "Abrir"} << QStringList{};
        // Two of the four voters have the full stop and two do not, so there is no majority.
        QTest::newRow("no majority in a tie")
            << "Save." << QStringList{"Sichern", "Salvar.", "Opslaan", "Guardar.", "Spara"} << QStringList{};
        QTest::newRow("one other language is no majority")
            << "Save." << QStringList{"Sichern", "Salvar."} << QStringList{};
        // The empty texts do not vote, which leaves one "." against one none.
        QTest::newRow("untranslated languages do not vote")
            << "Save." << QStringList{"Sichern", "Salvar.", "", "", "Spara"} << QStringList{};
        QTest::newRow("empty text") << "Save." << QStringList{"", "Salvar.", "Opslaan."} << QStringList{};
        QTest::newRow("empty reference") << "" << QStringList{"Sichern", "Salvar.", "Opslaan."} << QStringList{};
        // 23 characters against the reference's 4 gives 5.75, shown as "5.8". No other language is
        // as wide.
        QTest::newRow("wider than all")
            << "Size" << QStringList{"Größe des Hauptfensters", "Taille", "Grootte"}
            << QStringList{"too-wide: wider than every other language and 5.8 times as wide as the reference"};
        // "Taille de la fenêtre ..." has 24 characters, at least as wide as 23, so the text is not
        // wider than every other.
        QTest::newRow("another is as wide")
            << "Size" << QStringList{"Größe des Hauptfensters", "Taille de la fenêtre ...", "Grootte"}
            << QStringList{};
        // 8 characters against 4 is twice the reference, within the default factor.
        QTest::newRow("within the factor") << "Size" << QStringList{"Größe ab", "Taille", "Grootte"}
                                           << QStringList{};
        QTest::newRow("accelerator marks take no room")
            << "&Edit" << QStringList{"&Bearbeiten", "&Edition", "Be&werken"} << QStringList{};
        // Widths are taken per line: "des Fensters" at 12 is narrower than "of the window" at 13.
        QTest::newRow("widest line counts")
            << "Size\nof the window" << QStringList{"Größe\ndes Fensters", "Taille", "Grootte"} << QStringList{};
        // Nine wide characters count as 18, and 18 / 4 gives 4.5. "Taille de fenêtre" at 17 is
        // narrower.
        QTest::newRow("wide characters count twice")
            << "Size" << QStringList{"ウィンドウの大きさ", "Taille de fenêtre", "Grootte"}
            << QStringList{"too-wide: wider than every other language and 4.5 times as wide as the reference"};
    }
    void vote()
    {
        QFETCH(QString, reference);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, problems);
        std::vector<QStringView> views(texts.cbegin(), texts.cend());
        const TVoteOptions options;
        TRowVote vote;
        vote.Build(reference, views, TDisabledRules(), options);
        std::vector<TCheckProblem> found;
        // Check reports only on text 0, against texts 1 and on and the reference.
        vote.Check(0, found);
        QCOMPARE(Described(found), problems);
    }

    void ruleSwitches()
    {
        const QString reference = QStringLiteral("Open");
        const QStringList texts{"Öffnen des Fensters.", "Ouvrir.", "Abrir."};
        const std::vector<QStringView> views(texts.cbegin(), texts.cend());
        const TVoteOptions options;
        TRowVote vote;
        std::vector<TCheckProblem> found;
        vote.Build(reference, views, TDisabledRules(), options);
        vote.Check(0, found);
        // "Öffnen des Fensters." is 20 / 4 = 5.0 times the reference, and the reference alone
        // lacks the full stop, so both rules fire.
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(found[0].Rule, TCheckRule::ReferenceSuspect);
        QCOMPARE(found[1].Rule, TCheckRule::TooWide);
        QCOMPARE(found[1].Severity, TCheckSeverity::Note);
        for (TCheckRule off : {TCheckRule::ReferenceSuspect, TCheckRule::TooWide}) {
            found.clear();
            // Build is called again for each case, so switching one rule off leaves only the other
            // one's problem.
            vote.Build(reference, views, TDisabledRules().set(size_t(off)), options);
            vote.Check(0, found);
            QCOMPARE(found.size(), size_t(1));
            QVERIFY(found[0].Rule != off);
        }
        // The factor: five times the reference is not too wide under 5.
        TVoteOptions lenient;
        lenient.WideFactor = 5;
        found.clear();
        // With a factor of 5, 5.0 is not above it, so no too-wide problem is found even with
        // TooWide enabled.
        vote.Build(reference, views, VoteRules, lenient);
        vote.Check(0, found);
        QCOMPARE(Described(found).filter(QStringLiteral("too-wide")), QStringList());
    }

    // One table per text: rows "Name=Text"; the reference's beside.
    void clashes_data()
    {
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QStringList>("translations");
        QTest::addColumn<QStringList>("problems"); // "row: message"
        // The free letters are those of the text not used as an accelerator in the group,
        // deduplicated in order of appearance. "Bearbeiten" loses b, and "Bildschirm" loses b and
        // Help's h.
        QTest::newRow("two rows, one letter")
            << QStringList{"Edit=&Edit", "View=&View", "Help=&Help"}
            << QStringList{"Edit=&Bearbeiten", "View=&Bildschirm", "Help=&Hilfe"}
            << QStringList{"Edit: accelerator \"b\" also in View; letters free in the group: e, a, r, i, t, n",
                           "View: accelerator \"b\" also in Edit; letters free in the group: i, l, d, s, c, r, m"};
        // ö and u are different accelerators. The lowercase ö in the text is no clash because only
        // marked letters clash.
        QTest::newRow("letter case aside") << QStringList{"A=&Open", "B=&Print"} << QStringList{"A=&Öffnen", "B=dr&ucken ö"}
                                           << QStringList{};
        // When the reference gives the same two rows one letter, that clash is not reported for
        // the translation.
        QTest::newRow("reference shares the letter too")
            << QStringList{"Copy=&Copy", "Close=&Close"} << QStringList{"Copy=&Kopieren", "Close=&Kopf"}
            << QStringList{};
        // Ö and ö are one accelerator, reported in lower case.
        QTest::newRow("same letter in upper and lower case")
            << QStringList{"A=&Open", "B=&Print"} << QStringList{"A=&Öffnen", "B=dr&öcken"}
            << QStringList{"A: accelerator \"ö\" also in B; letters free in the group: f, n, e",
                           "B: accelerator \"ö\" also in A; letters free in the group: d, r, c, k, e, n"};
        // In "&Aa" the only letter is a, which is taken, so no letter is free.
        QTest::newRow("reference without accelerator")
            << QStringList{"A=Open", "B=Print"} << QStringList{"A=&Aa", "B=&ab"}
            << QStringList{"A: accelerator \"a\" also in B; no letter of this text is free in the group",
                           "B: accelerator \"a\" also in A; letters free in the group: b"};
        // At most three other rows are named, and the rest are counted as "and N more".
        QTest::newRow("many rows")
            << QStringList{"A=&A", "B=&B", "C=&C", "D=&D", "E=&E"}
            << QStringList{"A=&x", "B=&x", "C=&x", "D=&x", "E=&x"}
            << QStringList{"A: accelerator \"x\" also in B, C, D and 1 more; no letter of this text is free in the group",
                           "B: accelerator \"x\" also in A, C, D and 1 more; no letter of this text is free in the group",
                           "C: accelerator \"x\" also in A, B, D and 1 more; no letter of this text is free in the group",
                           "D: accelerator \"x\" also in A, B, C and 1 more; no letter of this text is free in the group",
                           "E: accelerator \"x\" also in A, B, C and 1 more; no letter of this text is free in the group"};
        // "&&" is a literal ampersand, not an accelerator mark.
        QTest::newRow("doubled ampersand is no mark")
            << QStringList{"A=&A", "B=&B"} << QStringList{"A=&&x", "B=&&x"} << QStringList{};
    }
    void clashes()
    {
        QFETCH(QStringList, references);
        QFETCH(QStringList, translations);
        QFETCH(QStringList, problems);
        TEntryList refs, texts;
        for (const QString& row : references)
            refs.Append(row);
        for (const QString& row : translations)
            texts.Append(row);
        QStringList found;
        CheckAcceleratorClashes(refs, &refs, texts, [&](int row, const TCheckProblem& problem) {
            QCOMPARE(problem.Rule, TCheckRule::AcceleratorClash);
            QCOMPARE(problem.Severity, TCheckSeverity::Warning);
            // The row index names the row through the reference list, which relies on both lists
            // holding their rows in the same order.
            found << refs.NameAt(row) + QStringLiteral(": ") + problem.Message;
        });
        QCOMPARE(found, problems);
    }

    // CheckLanguages gives each checked translation's rows with every rule's
    // problems in rule order, the clash among them.
    void wholeRows()
    {
        TStrStrings reference, german, french, dutch;
        for (auto [name, en, de, fr, nl] :
             std::initializer_list<std::array<const char*, 5>>{{"Edit", "&Edit", "&Bearbeiten", "&Edition", "Be&werken"},
                                                               {"View", "&View.", "&Bildschirm", "&Affichage.", "Beel&d."}}) {
            reference.SetValue("Menu", name, en);
            german.SetValue("Menu", name, de);
            french.SetValue("Menu", name, fr);
            dutch.SetValue("Menu", name, nl);
        }
        // The order is French, German, Dutch, so checked {1} picks German and the callback's t is
        // that index into tables.
        const std::vector<const TStrStrings*> tables{&french, &german, &dutch};
        const std::vector<int> checked{1};
        QStringList found;
        CheckLanguages(reference, reference, tables, checked, TDisabledRules().set(size_t(TCheckRule::TooWide)),
                       TVoteOptions(),
                       [&](int t, const TRowProblems& row) {
                           QCOMPARE(t, 1);
                           for (const QString& line : Described(row.Problems))
                               found << QString::number(row.Entry) + QStringLiteral(" ") + line;
                       });
        // With no Help row here, h is free for View, unlike in clashes_data. View's missing full
        // stop gives a punctuation problem against the reference and a vote problem against French
        // and Dutch.
        QCOMPARE(found, (QStringList{
            "0 accelerator-clash: accelerator \"b\" also in View; letters free in the group: e, a, r, i, t, n",
            "1 punctuation: ends with none; the reference with .",
            "1 disagrees-with-languages: unlike most other languages and the reference: final punctuation none, "
            "2 of 2 other languages \".\"",
            "1 accelerator-clash: accelerator \"b\" also in Edit; letters free in the group: i, l, d, s, c, h, r, m",
        }));
    }

    // The editor's index over a folder of five languages finds what
    // CheckLanguages finds, each rule at its row, and nothing of a rule
    // switched off.
    void indexTakesTheVote_data()
    {
        QTest::addColumn<QString>("translation");
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("row");
        QTest::newRow("one language wrong") << "Nederlands.xml" << int(TCheckRule::DisagreesWithLanguages) << "Main/Save";
        QTest::newRow("the reference wrong") << "Nederlands.xml" << int(TCheckRule::ReferenceSuspect) << "Main/Open";
        QTest::newRow("a clash") << "Deutsch.xml" << int(TCheckRule::AcceleratorClash) << "Menu/View";
        QTest::newRow("a wide text") << "Espanol.xml" << int(TCheckRule::TooWide) << "Main/Size";
    }
    void indexTakesTheVote()
    {
        QFETCH(QString, translation);
        QFETCH(int, rule);
        QFETCH(QString, row);
        const TFolder f(translation);
        const QString id = CheckRuleId(TCheckRule(rule));
        TProblemIndex index;
        // The other languages and options are passed together. The index's counts must equal a
        // CheckLanguages run over the same tables.
        index.Build(f.Rows, *f.Reference, *f.Translation, {}, nullptr, {f.Others, TVoteOptions()});
        QVERIFY(f.RulesAt(index, row).contains(id));
        QCOMPARE(index.Counts(), f.Checked(f.Others));

        const TDisabledRules off = TDisabledRules().set(size_t(rule));
        // Rebuilding with the rule off removes it from the row and from the counts.
        index.Build(f.Rows, *f.Reference, *f.Translation, off, nullptr, {f.Others, TVoteOptions()});
        QVERIFY(!f.RulesAt(index, row).contains(id));
        QCOMPARE(index.Counts(), f.Checked(f.Others, off));
    }

    // Languages read later, read again after a change on disk, and typing
    // that makes and unmakes a clash: the rows concerned are checked again
    // and the counts stay those of a check of the whole folder.
    void indexFollowsLanguagesAndTyping()
    {
        TFolder f("Nederlands.xml");
        TProblemIndex index;
        // Built without other languages, the index knows only the reference, so Save shows just
        // punctuation.
        index.Build(f.Rows, *f.Reference, *f.Translation, {});
        QCOMPARE(f.RulesAt(index, "Main/Save"), QStringList{"punctuation"});

        // The numbers given back are the groups checked again: both at first, since every row now
        // gets a vote.
        QCOMPARE(index.LanguagesChanged(*f.Reference, *f.Translation, f.Others), (std::vector<int>{0, 1}));
        QCOMPARE(f.RulesAt(index, "Main/Save"), (QStringList{"punctuation", "disagrees-with-languages"}));
        QCOMPARE(index.Counts(), f.Checked(f.Others));

        // German and French saved without the full stop: the majority turns.
        TOtherLanguages saved = f.Others;
        // Chopping the last character removes the full stop from German and French. With Spanish
        // keeping it, two of three others now match Dutch, so the reference becomes suspect.
        for (const size_t l : {size_t(0), size_t(2)}) {
            auto table = Fixture(l == 0 ? "lang/Deutsch.xml" : "lang/Francais.xml");
            table->SetValue("Main", "Save", table->GetValue("Main", "Save").chopped(1));
            saved[l] = table;
        }
        // Only Main/Save changed, so only group 0 is checked again.
        QCOMPARE(index.LanguagesChanged(*f.Reference, *f.Translation, saved), std::vector<int>{0});
        QCOMPARE(f.RulesAt(index, "Main/Save"), (QStringList{"punctuation", "reference-suspect"}));
        QCOMPARE(index.Counts(), f.Checked(saved));

        // View takes File's letter, which the reference keeps apart, and gives it back.
        for (const char* view : {"&Bekijken", "Beel&d"}) {
            f.Translation->SetValue("Menu", "View", view);
            // Group 1 is Menu. The translation is shared with f, so f.Checked sees the typed text
            // too, and with the saved others the counts must match a whole check.
            index.EntryChanged(*f.Reference, *f.Translation, 1, "View");
            // "&Bekijken" marks the letter File uses and clashes. "Beel&d" moves the mark and
            // clears both rows.
            const QStringList clash = view[0] == '&' ? QStringList{"accelerator-clash"} : QStringList();
            QCOMPARE(f.RulesAt(index, "Menu/File"), clash);
            QCOMPARE(f.RulesAt(index, "Menu/View"), clash);
            QCOMPARE(index.Counts(), f.Checked(saved));
        }
    }
};

// No widgets are used, so QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestLanguageVote)
#include "test_language_vote.moc"
