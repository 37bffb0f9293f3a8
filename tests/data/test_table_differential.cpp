// The indexed table against a plain scan: long random sequences of operations
// on both, every result and the whole state compared after each step.
#include "ErrorOf.h"
#include "TableText.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QRandomGenerator>
#include <QtTest>
#include <optional>
#include <vector>

namespace {

// Message the table is expected to raise for a bad position, with the offending index filled in
// for %1; deleting a missing section expects it with -1.
const QString IndexError = QStringLiteral("List index out of bounds (%1)");

// The table as a plain scan from the start, one comparison per candidate.
struct TRefList {
    // Raw texts in the order they were added, normally "name=value" but also anything appended as
    // is; an entry's position here is the index the table must report.
    QStringList Entries;

    // The name part is everything before the first '=', compared without regard to case; a text
    // without '=' never matches, so raw appended texts are never found by name. For example,
    // "a=b=v" matches the name "a" and never "a=b".
    static bool Matches(const QString& text, const QString& name)
    {
        const qsizetype eq = text.indexOf(u'=');
        return eq >= 0 && QString::compare(text.left(eq), name, Qt::CaseInsensitive) == 0;
    }
    // Scans from the start, so among duplicate names (possible through raw appends) the earliest
    // wins; -1 when nothing matches.
    int FindEntry(const QString& name) const
    {
        for (int i = 0; i < Entries.size(); ++i)
            if (Matches(Entries[i], name))
                return i;
        return -1;
    }
    QString LookupValue(const QString& name) const
    {
        const int i = FindEntry(name);
        // The value is everything after the first '=', so "a=b=v" gives "b=v"; a missing name
        // gives a null string, just as an empty value would.
        return i < 0 ? QString() : Entries[i].mid(Entries[i].indexOf(u'=') + 1);
    }
    // A non-empty value overwrites the first match in place or goes at the end; an empty value
    // removes only the first match and does nothing when the name is absent.
    void SetEntry(const QString& name, const QString& value)
    {
        int i = FindEntry(name);
        if (!value.isEmpty()) {
            if (i < 0) {
                // An empty placeholder is appended so that the new and the existing case share the
                // single write below.
                Entries.append(QString());
                i = int(Entries.size()) - 1;
            }
            Entries[i] = name + u'=' + value;
        } else if (i >= 0) {
            Entries.removeAt(i);
        }
    }
};

// Sections in the order they were created; duplicates are allowed because AddSection pushes one
// even when the name exists, and every lookup takes the first.
struct TRefTable {
    // Mirrors the table's flag: when set, an empty value is stored as "name=" instead of deleting
    // the entry.
    bool KeepEmpty = false;
    std::vector<std::pair<QString, TRefList>> Sections;

    int FindSection(const QString& name) const
    {
        for (int i = 0; i < int(Sections.size()); ++i)
            if (QString::compare(Sections[size_t(i)].first, name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    TRefList* GetSection(const QString& name)
    {
        const int i = FindSection(name);
        return i < 0 ? nullptr : &Sections[size_t(i)].second;
    }
    // An empty section or entry name is ignored. Otherwise the section is created first, even when
    // the value is empty and nothing ends up stored, so a section with zero entries can appear.
    void SetValue(const QString& section, const QString& name, const QString& value)
    {
        if (section.isEmpty() || name.isEmpty())
            return;
        if (FindSection(section) < 0)
            Sections.push_back({section, {}});
        TRefList& list = *GetSection(section);
        if (!KeepEmpty || !value.isEmpty())
            return list.SetEntry(name, value);
        // With KeepEmpty and an empty value, the first match becomes "name=", or "name=" is
        // appended when there is none.
        const int i = list.FindEntry(name);
        if (i < 0)
            list.Entries.append(name + u'=');
        else
            list.Entries[i] = name + u'=';
    }
    // Must produce exactly what TableText gives for the table: "name{e1|e2}" per section, joined
    // by single spaces.
    QString Text() const
    {
        QStringList sections;
        for (const auto& [name, list] : Sections) {
            QStringList entries;
            for (const QString& text : list.Entries) {
                const qsizetype eq = text.indexOf(u'=');
                // Texts without '=' or with an empty name part render as "=": "x" and "=v" both
                // give "=", while "a=b" stays "a=b".
                entries << (eq < 0 ? QStringLiteral("=") : eq == 0 ? QStringLiteral("=") : text);
            }
            sections << name + u'{' + entries.join(u'|') + u'}';
        }
        return sections.join(u' ');
    }
};

// Names that collide in letter case, fold in non-ASCII ways, hold '=' or blanks.
const QStringList& NamePool()
{
    // Built once on first use; the unpaired surrogate code units pass through fromUtf16 as they
    // are.
    static const QStringList pool = [] {
        QStringList p;
        for (const char16_t* s :
             {u"a", u"A", u"b", u"B", u"ab", u"AB", u"aB", u"ß", u"SS", u"ss", u"ẞ", u"İ", u"i", u"I", u"ı",
              u"σ", u"ς", u"Σ", u"𐐀", u"𐐨", u"a=b", u"A=B", u"a=", u"=", u" a", u"a ", u"", u"\xD800",
              u"\xDC00", u"\xD801\xDC00", u"x\xD801"})
            p << QString::fromUtf16(s);
        return p;
    }();
    return pool;
}

const QStringList& ValuePool()
{
    // The empty string appears twice, so 2 of the 9 draws set an empty value, which deletes the
    // entry unless KeepEmpty is on.
    static const QStringList pool{"", "", "v", "V", "x=y", " ", "\r\n", "=", "long value with spaces"};
    return pool;
}

// Keeps the table under test and its reference side by side, fed from one seeded generator, so
// each seed replays the same sequence of operations.
class TDriver {
public:
    explicit TDriver(quint32 seed) : FRandom(seed) {}

    // Runs one random operation on both; returns a description of the first
    // difference, or empty.
    QString Step();
    // One section swinging between a few and hundreds of entries, names often
    // repeated, deletions interleaved with lookups.
    QString LongListStep();
    // A run of values stored as a load stores them, then finished: the same
    // as setting them one by one.
    QString StoreRun();
    QString State() const { return TableText(FTable); }
    QString RefState() const { return FRef.Text(); }

private:
    QString Name() { return NamePool()[FRandom.bounded(int(NamePool().size()))]; }
    QString Value() { return ValuePool()[FRandom.bounded(int(ValuePool().size()))]; }
    // bounded(lowest, highest) excludes highest, so this yields -1 to count+1; for count 3 it
    // yields -1..4, where -1, 3 and 4 are out of range.
    int Index(int count) { return FRandom.bounded(-1, count + 2); }
    // Operation `op` (0 to 7) on one section's list and its reference.
    QString ListStep(int op, TEntryList* list, TRefList* ref, const QString& name);

    // Returns an empty string when the values are equal; otherwise it describes both through
    // QVariant, which is used here with QString, int and bool.
    template <typename T>
    static QString Check(const char* what, const T& got, const T& want)
    {
        if (got == want)
            return {};
        return QStringLiteral("%1: got %2, want %3").arg(QString::fromLatin1(what), QVariant(got).toString(),
                                                         QVariant(want).toString());
    }

    QRandomGenerator FRandom;
    TStrStrings FTable;
    TRefTable FRef;
    // Direction of the long list's swing, flipped by LongListStep at 400 and at 10 entries.
    bool FGrowing = true;
};

// Draws op from 0 to 99: under 30 sets a value, under 40 reads a value, under 44 counts entries,
// under 47 adds a section, under 50 deletes one, under 52 reads a section name, 52 toggles
// KeepEmpty, and the rest go to list operations.
QString TDriver::Step()
{
    const QString section = Name();
    const QString name = Name();
    const int op = FRandom.bounded(100);
    if (op < 30) {
        const QString value = Value();
        FTable.SetValue(section, name, value);
        FRef.SetValue(section, name, value);
        return {};
    }
    if (op < 40)
        return Check("GetValue", FTable.GetValue(section, name),
                     FRef.GetSection(section) ? FRef.GetSection(section)->LookupValue(name) : QString());
    if (op < 44)
        return Check("EntryCount", FTable.EntryCount(section),
                     FRef.GetSection(section) ? int(FRef.GetSection(section)->Entries.size()) : 0);
    if (op < 47) {
        FTable.AddSection(section);
        // Pushed even when the name already exists, matching a table that keeps duplicate
        // sections.
        FRef.Sections.push_back({section, {}});
        return {};
    }
    if (op < 50) {
        const int i = FRef.FindSection(section);
        const QString want = i < 0 ? IndexError.arg(-1) : QString();
        if (i >= 0)
            FRef.Sections.erase(FRef.Sections.begin() + i);
        return Check("DeleteSection", ErrorOf([&] { FTable.DeleteSection(section); }), want);
    }
    if (op < 52) {
        const int i = Index(int(FRef.Sections.size()));
        // A negative index expects the index error, while an index at or past the end (count or
        // count+1) expects an empty name and no error.
        const QString want = i < 0 ? IndexError.arg(i)
                                   : (i < int(FRef.Sections.size()) ? FRef.Sections[size_t(i)].first : QString());
        QString got;
        const QString error = ErrorOf([&] { got = FTable.SectionName(i); });
        return Check("SectionName", error.isEmpty() ? got : error, want);
    }
    if (op == 52) {
        FTable.KeepEmpty = FRef.KeepEmpty = !FRef.KeepEmpty;
        return {};
    }
    // Clears about once in a thousand steps; a 53 that misses the 1-in-10 draw falls through to a
    // list operation.
    if (op == 53 && FRandom.bounded(10) == 0) {
        FTable.Clear();
        FRef.Sections.clear();
        return {};
    }
    TEntryList* list = FTable.GetSection(section);
    TRefList* ref = FRef.GetSection(section);
    // Reports when only one side has the section; when neither has it, the step ends without a
    // list operation.
    if (QString diff = Check("HasSection", list != nullptr, ref != nullptr); !diff.isEmpty() || !list)
        return diff;
    // op % 8 spreads 53..99 over the eight list operations.
    return ListStep(op % 8, list, ref, name);
}

QString TDriver::LongListStep()
{
    const QString section = QStringLiteral("Long");
    if (!FRef.GetSection(section)) {
        FTable.AddSection(section);
        FRef.Sections.push_back({section, {}});
    }
    TRefList* ref = FRef.GetSection(section);
    const int count = int(ref->Entries.size());
    // Once the list reaches 400 entries it shrinks until it holds 10, then grows again.
    if (count >= 400)
        FGrowing = false;
    else if (count <= 10)
        FGrowing = true;
    const int pick = FRandom.bounded(100);
    const int appends = FGrowing ? 55 : 15;
    const int deletes = FGrowing ? 15 : 50;
    // While growing: 55% appends, 15% deletes, 30% any operation; while shrinking: 15%, 50% and
    // 35%. The random pick can itself be 3 or 4.
    const int op = pick < appends ? 4 : pick < appends + deletes ? 3 : FRandom.bounded(8);
    // Two pool names joined give far more distinct names, such as "aB", which collides in case
    // with "ab", or "a==".
    return ListStep(op, FTable.GetSection(section), ref, Name() + Name());
}

QString TDriver::StoreRun()
{
    // 1 to 299 values; the table gets them through StoreValue and the reference through SetValue,
    // and the state is compared only after FinishStoring.
    const int count = FRandom.bounded(1, 300);
    for (int k = 0; k < count; ++k) {
        const QString section = Name();
        const QString name = Name();
        const QString value = Value();
        FTable.StoreValue(section, name, value);
        FRef.SetValue(section, name, value);
    }
    FTable.FinishStoring();
    return {};
}

QString TDriver::ListStep(int op, TEntryList* list, TRefList* ref, const QString& name)
{
    const int count = int(ref->Entries.size());
    // One index is drawn per call from the current count and shared by every case that takes a
    // position.
    const int i = Index(count);
    const bool inRange = i >= 0 && i < count;
    switch (op) {
    case 0:
        return Check("FindEntry", list->FindEntry(name), ref->FindEntry(name));
    case 1: {
        if (QString diff = Check("LookupValue", list->LookupValue(name), ref->LookupValue(name)); !diff.isEmpty())
            return diff;
        // The same lookup by the name of an entry of some section, as a search
        // across tables does it (NameAt is checked on its own), or of this
        // list itself, where every name is at the same position.
        const TEntryList* names = FRandom.bounded(2) == 0 ? list : FTable.GetSection(Name());
        if (!names || names->Count() == 0)
            return {};
        const int j = FRandom.bounded(names->Count());
        if (QString diff = Check("FindEntryOf", list->FindEntryOf(*names, j), ref->FindEntry(names->NameAt(j)));
            !diff.isEmpty())
            return diff;
        return Check("LookupValueOf", list->LookupValueOf(*names, j).toString(), ref->LookupValue(names->NameAt(j)));
    }
    case 2: {
        const QString value = Value();
        list->SetEntry(name, value);
        ref->SetEntry(name, value);
        return {};
    }
    case 3: {
        if (FRandom.bounded(8) == 0) { // many at once
            // Walking from the end lets removeAt on the reference keep the lower positions valid,
            // while doomed stays indexed by the original positions; about one entry in three is
            // chosen.
            std::vector<bool> doomed(static_cast<size_t>(count));
            for (int k = count - 1; k >= 0; --k) {
                doomed[size_t(k)] = FRandom.bounded(3) == 0;
                if (doomed[size_t(k)])
                    ref->Entries.removeAt(k);
            }
            list->DeleteWhere(doomed);
            return {};
        }
        // An out-of-range DeleteAt expects the index error and leaves the reference as it was.
        const QString error = ErrorOf([&] { list->DeleteAt(i); });
        if (inRange)
            ref->Entries.removeAt(i);
        return Check("DeleteAt", error, inRange ? QString() : IndexError.arg(i));
    }
    case 4: {
        // Raw texts too: without '=', with an empty name part.
        const QString text = FRandom.bounded(4) == 0 ? name : name + u'=' + Value();
        list->Append(text);
        ref->Entries.append(text);
        return {};
    }
    case 5: {
        const QString text = FRandom.bounded(4) == 0 ? name : name + u'=' + Value();
        const QString error = ErrorOf([&] { list->ReplaceAt(i, text); });
        if (inRange)
            ref->Entries[i] = text;
        return Check("ReplaceAt", error, inRange ? QString() : IndexError.arg(i));
    }
    case 6: {
        QString got;
        const QString error = ErrorOf([&] { got = list->NameAt(i); });
        // In range, a text with '=' gives its part before the first '=', possibly empty, and one
        // without '=' gives an empty name.
        const QString want = inRange ? (ref->Entries[i].contains(u'=') ? ref->Entries[i].section(u'=', 0, 0)
                                                                        : QString())
                                     : IndexError.arg(i);
        return Check("NameAt", error.isEmpty() ? got : error, want);
    }
    default: {
        QString got;
        const QString error = ErrorOf([&] { got = list->ValueAt(i); });
        QString want;
        // Past the end expects the index error; a negative index leaves want empty, expecting no
        // error and no text.
        if (i >= count) {
            want = IndexError.arg(i);
        } else if (i >= 0) {
            const qsizetype eq = ref->Entries[i].indexOf(u'=');
            // An empty name part gives an empty value: "=v" yields "" and "a=v" yields "v".
            want = eq > 0 ? ref->Entries[i].mid(eq + 1) : QString();
        }
        return Check("ValueAt", error.isEmpty() ? got : error, want);
    }
    }
}

} // namespace

class TestTableDifferential : public QObject {
    Q_OBJECT
private slots:
    void randomOperations_data()
    {
        QTest::addColumn<quint32>("seed");
        // 24 rows, "seed 1" to "seed 24".
        for (quint32 seed = 1; seed <= 24; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void randomOperations()
    {
        QFETCH(quint32, seed);
        TDriver driver(seed);
        // Comparing the whole state after every step stops the test at the step where the two
        // first diverge.
        for (int step = 0; step < 4000; ++step) {
            const QString diff = driver.Step();
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(diff)));
            QCOMPARE(driver.State(), driver.RefState());
        }
    }

    void storedRunsMatchSetValue_data() { randomOperations_data(); }
    void storedRunsMatchSetValue()
    {
        QFETCH(quint32, seed);
        TDriver driver(seed);
        for (int step = 0; step < 2000; ++step) {
            // Every tenth step, step 0 included, is a store run.
            const QString diff = step % 10 == 0 ? driver.StoreRun() : driver.Step();
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(diff)));
            QCOMPARE(driver.State(), driver.RefState());
        }
    }

    void longListDeletesAndLookups_data() { randomOperations_data(); }
    void longListDeletesAndLookups()
    {
        QFETCH(quint32, seed);
        TDriver driver(seed);
        for (int step = 0; step < 6000; ++step) {
            const QString diff = driver.LongListStep();
            QVERIFY2(diff.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(diff)));
            // The full state is compared every 16 steps and once more after the last.
            if (step % 16 == 0)
                QCOMPARE(driver.State(), driver.RefState());
        }
        QCOMPARE(driver.State(), driver.RefState());
    }
};

QTEST_GUILESS_MAIN(TestTableDifferential)
#include "test_table_differential.moc"
