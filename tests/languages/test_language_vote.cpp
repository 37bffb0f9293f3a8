// The checks the other languages vote on, and accelerator clashes.
#include "check/UAcceleratorClash.h"
#include "check/UCheckLanguages.h"
#include "check/ULanguageVote.h"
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
    TDisabledRules disabled;
    disabled.set();
    for (TCheckRule rule : rules)
        disabled.reset(size_t(rule));
    return disabled;
}

const TDisabledRules VoteRules =
    Only({TCheckRule::DisagreesWithLanguages, TCheckRule::ReferenceSuspect, TCheckRule::TooWide});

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
        QTest::newRow("agrees with all") << "Save." << QStringList{"Sichern.", "Salvar.", "Opslaan."} << QStringList{};
        QTest::newRow("missing full stop")
            << "Save." << QStringList{"Sichern", "Salvar.", "Opslaan.", "Guardar."}
            << QStringList{"disagrees-with-languages: unlike most other languages and the reference: "
                           "final punctuation none, 3 of 3 other languages \".\""};
        QTest::newRow("several marks, one problem")
            << "%1 of %2 files\n" << QStringList{"%1 Dateien ", "%1 de %2 fichiers\n", "%2 av %1 filer\n"}
            << QStringList{"disagrees-with-languages: unlike most other languages and the reference: "
                           "placeholders \"%1\", 2 of 2 other languages \"%1 %2\"; "
                           "line breaks 0, 2 of 2 other languages 1; "
                           "trailing white space \" \", 2 of 2 other languages \"\n\""};
        QTest::newRow("reference unlike the rest")
            << "Open the file" << QStringList{"Datei öffnen.", "Ouvrir.", "Abrir."}
            << QStringList{"reference-suspect: the reference is unlike most languages: "
                           "final punctuation \".\" as in 2 of 2 other languages, the reference none"};
        QTest::newRow("reference and text alike, others not")
            << "&Open" << QStringList{"Ö&ffnen", "Ouvrir", "Abrir"} << QStringList{};
        QTest::newRow("no majority in a tie")
            << "Save." << QStringList{"Sichern", "Salvar.", "Opslaan", "Guardar.", "Spara"} << QStringList{};
        QTest::newRow("one other language is no majority")
            << "Save." << QStringList{"Sichern", "Salvar."} << QStringList{};
        QTest::newRow("untranslated languages do not vote")
            << "Save." << QStringList{"Sichern", "Salvar.", "", "", "Spara"} << QStringList{};
        QTest::newRow("empty text") << "Save." << QStringList{"", "Salvar.", "Opslaan."} << QStringList{};
        QTest::newRow("empty reference") << "" << QStringList{"Sichern", "Salvar.", "Opslaan."} << QStringList{};
        QTest::newRow("wider than all")
            << "Size" << QStringList{"Größe des Hauptfensters", "Taille", "Grootte"}
            << QStringList{"too-wide: wider than every other language and 5.8 times as wide as the reference"};
        QTest::newRow("another is as wide")
            << "Size" << QStringList{"Größe des Hauptfensters", "Taille de la fenêtre ...", "Grootte"}
            << QStringList{};
        QTest::newRow("within the factor") << "Size" << QStringList{"Größe ab", "Taille", "Grootte"}
                                           << QStringList{};
        QTest::newRow("accelerator marks take no room")
            << "&Edit" << QStringList{"&Bearbeiten", "&Edition", "Be&werken"} << QStringList{};
        QTest::newRow("widest line counts")
            << "Size\nof the window" << QStringList{"Größe\ndes Fensters", "Taille", "Grootte"} << QStringList{};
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
        QCOMPARE(found.size(), size_t(2));
        QCOMPARE(found[0].Rule, TCheckRule::ReferenceSuspect);
        QCOMPARE(found[1].Rule, TCheckRule::TooWide);
        QCOMPARE(found[1].Severity, TCheckSeverity::Note);
        for (TCheckRule off : {TCheckRule::ReferenceSuspect, TCheckRule::TooWide}) {
            found.clear();
            vote.Build(reference, views, TDisabledRules().set(size_t(off)), options);
            vote.Check(0, found);
            QCOMPARE(found.size(), size_t(1));
            QVERIFY(found[0].Rule != off);
        }
        // The factor: five times the reference is not too wide under 5.
        TVoteOptions lenient;
        lenient.WideFactor = 5;
        found.clear();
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
        QTest::newRow("two rows, one letter")
            << QStringList{"Edit=&Edit", "View=&View", "Help=&Help"}
            << QStringList{"Edit=&Bearbeiten", "View=&Bildschirm", "Help=&Hilfe"}
            << QStringList{"Edit: accelerator \"b\" also in View; letters free in the group: e, a, r, i, t, n",
                           "View: accelerator \"b\" also in Edit; letters free in the group: i, l, d, s, c, r, m"};
        QTest::newRow("letter case aside") << QStringList{"A=&Open", "B=&Print"} << QStringList{"A=&Öffnen", "B=dr&ucken ö"}
                                           << QStringList{};
        QTest::newRow("reference shares the letter too")
            << QStringList{"Copy=&Copy", "Close=&Close"} << QStringList{"Copy=&Kopieren", "Close=&Kopf"}
            << QStringList{};
        QTest::newRow("same letter in upper and lower case")
            << QStringList{"A=&Open", "B=&Print"} << QStringList{"A=&Öffnen", "B=dr&öcken"}
            << QStringList{"A: accelerator \"ö\" also in B; letters free in the group: f, n, e",
                           "B: accelerator \"ö\" also in A; letters free in the group: d, r, c, k, e, n"};
        QTest::newRow("reference without accelerator")
            << QStringList{"A=Open", "B=Print"} << QStringList{"A=&Aa", "B=&ab"}
            << QStringList{"A: accelerator \"a\" also in B; no letter of this text is free in the group",
                           "B: accelerator \"a\" also in A; letters free in the group: b"};
        QTest::newRow("many rows")
            << QStringList{"A=&A", "B=&B", "C=&C", "D=&D", "E=&E"}
            << QStringList{"A=&x", "B=&x", "C=&x", "D=&x", "E=&x"}
            << QStringList{"A: accelerator \"x\" also in B, C, D and 1 more; no letter of this text is free in the group",
                           "B: accelerator \"x\" also in A, C, D and 1 more; no letter of this text is free in the group",
                           "C: accelerator \"x\" also in A, B, D and 1 more; no letter of this text is free in the group",
                           "D: accelerator \"x\" also in A, B, C and 1 more; no letter of this text is free in the group",
                           "E: accelerator \"x\" also in A, B, C and 1 more; no letter of this text is free in the group"};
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
        QCOMPARE(found, (QStringList{
            "0 accelerator-clash: accelerator \"b\" also in View; letters free in the group: e, a, r, i, t, n",
            "1 punctuation: ends with none; the reference with .",
            "1 disagrees-with-languages: unlike most other languages and the reference: final punctuation none, "
            "2 of 2 other languages \".\"",
            "1 accelerator-clash: accelerator \"b\" also in Edit; letters free in the group: i, l, d, s, c, h, r, m",
        }));
    }
};

QTEST_GUILESS_MAIN(TestLanguageVote)
#include "test_language_vote.moc"
