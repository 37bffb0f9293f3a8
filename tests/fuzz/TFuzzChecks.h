#pragma once

#include "../data/TableText.h"
#include "data/ULingridError.h"
#include "data/UStrStrings.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// A broken oracle aborts, so that libFuzzer keeps the input as a crash.
inline void Require(bool holds, const char* what, const QString& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "oracle failed: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

// A path in this process's own scratch folder (removed at exit).
inline QString ScratchPath(const QString& name)
{
    static const QTemporaryDir dir;
    Require(dir.isValid(), "a scratch folder can be created", dir.errorString());
    return dir.filePath(name);
}

inline void WriteBytes(const QString& path, const uint8_t* data, size_t size)
{
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the scratch file opens", file.errorString());
    Require(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size),
            "the scratch file is written", file.errorString());
}

inline bool SameTables(const TStrStrings& a, const TStrStrings& b)
{
    if (a.SectionCount() != b.SectionCount())
        return false;
    for (int s = 0; s < a.SectionCount(); ++s) {
        const TEntryList& x = a.EntriesAt(s);
        const TEntryList& y = b.EntriesAt(s);
        if (a.SectionName(s) != b.SectionName(s) || x.Count() != y.Count())
            return false;
        for (int i = 0; i < x.Count(); ++i)
            if (x.NameAt(i) != y.NameAt(i) || x.ValueAt(i) != y.ValueAt(i))
                return false;
    }
    return true;
}

// Whether text holds a character that XML 1.0 cannot carry, so that no
// language file can hold it.
inline bool HasUnwritable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            return true;
        if (c == 0xFFFE || c == 0xFFFF)
            return true;
        if (QChar::isLowSurrogate(c))
            return true;
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                return true;
            ++i;
        }
    }
    return false;
}

// Whether saving would write such a character: section names and the name
// and value parts of every entry.
inline bool TableHasUnwritable(const TStrStrings& table)
{
    for (int s = 0; s < table.SectionCount(); ++s) {
        if (HasUnwritable(table.SectionName(s)))
            return true;
        const TEntryList& list = table.EntriesAt(s);
        for (int i = 0; i < list.Count(); ++i)
            if (HasUnwritable(list.NameAt(i)) || HasUnwritable(list.ValueAt(i)))
                return true;
    }
    return false;
}

// What reading a saved table back gives: each entry that has a name part,
// stored again by SetValue. So sections without entries and entries without a
// name part do not come back, and a name holding '=' comes back shortened.
inline void FillReloadExpectation(const TStrStrings& saved, TStrStrings& expected)
{
    expected.KeepEmpty = saved.KeepEmpty;
    for (int s = 0; s < saved.SectionCount(); ++s) {
        const TEntryList& list = saved.EntriesAt(s);
        for (int i = 0; i < list.Count(); ++i)
            if (!list.NameAt(i).isEmpty())
                expected.SetValue(saved.SectionName(s), list.NameAt(i), list.ValueAt(i));
    }
}

// Saves the table and reads the file back into a table with the same
// KeepEmpty: the load succeeds and gives FillReloadExpectation's table.
// The table must hold no unwritable character.
inline void RequireSavesAndReloads(const TStrStrings& table, const QString& path)
{
    try {
        table.SaveToFile(path);
    } catch (const ELingridError& e) {
        Require(false, "a table without unwritable characters saves", e.Message());
    }
    TStrStrings reloaded;
    reloaded.KeepEmpty = table.KeepEmpty;
    try {
        reloaded.LoadFromFile(path);
    } catch (const ELingridError& e) {
        Require(false, "a saved table reloads", e.Message());
    }
    TStrStrings expected;
    FillReloadExpectation(table, expected);
    Require(SameTables(reloaded, expected), "a saved table reloads identically",
            QStringLiteral("saved:    %1\nexpected: %2\nreloaded: %3")
                .arg(TableText(table), TableText(expected), TableText(reloaded)));
}
