/*
 * Checks that TNameIndex::Find gives the same index as TEntryList::FindEntry. The list mixes case
 * variants, non-ASCII letters, a letter outside the Basic Multilingual Plane, a line with an empty
 * name, one without an equals sign and a name with a trailing space. Each name is asked of a fresh
 * index and of one shared index, forwards and then in reverse, so earlier lookups cannot change
 * later answers.
 */
#include "data/UStrStrings.h"
#include "editor/UNameIndex.h"

#include <QtTest>

// The index must find exactly what the list's own search finds, whatever was
// asked before.
class TestNameIndex : public QObject {
    Q_OBJECT
private slots:
    void findsWhatFindEntryFinds()
    {
        TEntryList list;
        for (const char* text : {"Title=a", "title=b", "a=b=c", "=empty name", "no equals sign", "Ärger=1",
                                 "ÄRGER=2", "straße=3", "\u212A=kelvin", "\U00010400=deseret", "Title =spaced",
                                 "Quit=q", "QUIT=Q"})
            list.Append(QString::fromUtf8(text));
        const QStringList names{"TITLE",    "title",     "a",        "a=b",   "",        "ärger",    "STRASSE",
                                "straße",   "k",         "K",        "\U00010428", "Title ", "missing",
                                "no equals sign", "quit", "Quit"};
        TNameIndex shared(list);
        for (const QString& name : names) {
            const int expected = list.FindEntry(name);
            QCOMPARE(TNameIndex(list).Find(name), expected);
            QCOMPARE(shared.Find(name), expected);
        }
        // Asked in the other order, after the whole list has been indexed.
        for (auto name = names.crbegin(); name != names.crend(); ++name)
            QCOMPARE(shared.Find(*name), list.FindEntry(*name));
    }

    void emptyList()
    {
        TEntryList list;
        // An empty list gives -1 for any name, the empty name too.
        QCOMPARE(TNameIndex(list).Find(QStringLiteral("x")), -1);
        QCOMPARE(TNameIndex(list).Find(QString()), -1);
    }
};

QTEST_GUILESS_MAIN(TestNameIndex)
#include "test_name_index.moc"
