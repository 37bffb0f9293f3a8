#pragma once

#include "TScriptedDialogs.h"
#include "data/UStrStrings.h"
#include "editor/UMain.h"
#include "editor/UStringGridEx.h"
#include "session/UTranslationSession.h"
#include "settings/UStrings.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>
#include <QUndoStack>
#include <QXmlStreamWriter>
#include <utility>

// Runs the main window "from" a temporary program folder: writes Lingrid.ini
// and language files there, creates and shows TfrmMain, answers its message
// boxes (Dialogs) and reaches its private fields. One fixture per test:
//
//     TMainWindowFixture f;
//     f.WriteStandardTarget();          // Lingrid.ini + Globalized.xml (Main, Dialogs, Genre)
//     TfrmMain& w = f.Show();
//     QCOMPARE(f.CurrentGroupName(), QStringLiteral("Main"));
class TMainWindowFixture {
public:
    using TEntries = QList<std::pair<QString, QString>>;
    using TSections = QList<std::pair<QString, TEntries>>;

    TMainWindowFixture() { SetAppFolderForTesting(Folder()); }

    ~TMainWindowFixture()
    {
        delete Window;
        SetAppFolderForTesting({});
    }

    TMainWindowFixture(const TMainWindowFixture&) = delete;
    TMainWindowFixture& operator=(const TMainWindowFixture&) = delete;

    // The program folder, ending in "/".
    QString Folder() const { return FDir.path() + u'/'; }

    void WriteFile(const QString& relativePath, const QByteArray& bytes) const
    {
        const QString path = Folder() + relativePath;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
        file.write(bytes);
    }

    // Lingrid.ini with the given keys in section Target0.
    void WriteIni(const TEntries& keys) const
    {
        QByteArray ini = "[Target0]\n";
        for (const auto& [key, value] : keys)
            ini += (key + u'=' + value + u'\n').toUtf8();
        WriteFile(QStringLiteral("Lingrid.ini"), ini);
    }

    // A language file as the program writes it.
    static QByteArray LanguageXml(const TSections& sections)
    {
        QByteArray xml;
        QXmlStreamWriter writer(&xml);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("settings"));
        for (const auto& [section, entries] : sections) {
            writer.writeStartElement(QStringLiteral("section"));
            writer.writeAttribute(QStringLiteral("name"), section);
            for (const auto& [name, value] : entries) {
                writer.writeStartElement(QStringLiteral("entry"));
                writer.writeAttribute(QStringLiteral("name"), name);
                writer.writeCharacters(value);
                writer.writeEndElement();
            }
            writer.writeEndElement();
        }
        writer.writeEndDocument();
        return xml;
    }

    void WriteLanguageFile(const QString& relativePath, const TSections& sections) const
    {
        WriteFile(relativePath, LanguageXml(sections));
    }

    // The globalized file of the standard target: Main (Title, Quit, Open,
    // Save, Close), Dialogs (OK, Cancel, Yes) and Genre (16, 17, 18).
    static TSections StandardGroups()
    {
        return {
            {QStringLiteral("Main"),
             {{"Title", "Lingrid"}, {"Quit", "Quit"}, {"Open", "Open"}, {"Save", "Save"}, {"Close", "Close"}}},
            {QStringLiteral("Dialogs"), {{"OK", "OK"}, {"Cancel", "Cancel"}, {"Yes", "Yes"}}},
            {QStringLiteral("Genre"), {{"16", "Movie"}, {"17", "Thriller"}, {"18", "Adventure"}}},
        };
    }

    // Lingrid.ini (language files in lang/ with the extension .xml, help in
    // Help.rtf) and Globalized.xml with `groups`; `extraKeys` are added to the ini.
    void WriteStandardTarget(const QString& displayName = QStringLiteral("Orvo"),
                             const TSections& groups = StandardGroups(), const TEntries& extraKeys = {}) const
    {
        TEntries keys{{"GlobalizedFileName", "Globalized.xml"},
                      {"DisplayName", displayName},
                      {"Folder", "{app}/lang/"},
                      {"Extension", ".xml"},
                      {"HelpFile", "{app}/Help.rtf"}};
        keys += extraKeys;
        WriteIni(keys);
        WriteLanguageFile(QStringLiteral("Globalized.xml"), groups);
        QDir(Folder()).mkpath(QStringLiteral("lang"));
    }

    // Creates and shows the window (its show handler runs) and makes it
    // active, with the checks done.
    TfrmMain& Show()
    {
        Window = new TfrmMain;
        Window->show();
        if (!QTest::qWaitForWindowExposed(Window))
            qWarning("main window not exposed");
        Window->activateWindow();
        if (!QTest::qWaitForWindowActive(Window))
            qWarning("main window not active");
        WaitForChecks();
        return *Window;
    }

    // The checks run on a worker thread after a file was opened or the rules
    // changed; this waits for them and shows what they found.
    void WaitForChecks() const { Window->Session().WaitForProblems(); }

    // The grid's cell editor, which is always open on the current cell.
    TCellEditor* Editor() const { return Window->sgMain->InplaceEditor(); }
    // The context menu a right click at pos in widget opens: the window shows
    // it without waiting, so the test answers it or closes it.
    static QMenu* OpenContextMenu(QWidget* widget, const QPoint& pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
        QApplication::sendEvent(widget, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }
    QString CurrentGroupName() const { return Window->FCurrentGroup ? Window->FCurrentGroup->text(0) : QString(); }

    // The window's private fields.
    qint32& ReadOnlyColor() { return Window->FReadOnlyColor; }
    qint32& ReadOnlyTextColor() { return Window->FReadOnlyTextColor; }
    qint32& IDColWidth() { return Window->FIDColWidth; }
    qint32& TranslateFromColWidth() { return Window->FTranslateFromColWidth; }
    qint32& TranslateToColWidth() { return Window->FTranslateToColWidth; }
    qint32& GenreFirst() { return Window->FGenreFirst; }
    qint32& GenreLast() { return Window->FGenreLast; }
    QString& DisplayName() { return Window->FDisplayName; }
    QString& FolderSetting() { return Window->FFolder; }
    QString& Extension() { return Window->FExtension; }
    QString ToFileName() const { return Window->Session().FileName(); }
    void SetToFileName(const QString& name) { Window->Session().SetFileName(name); }
    QString& HelpFile() { return Window->FHelpFile; }
    QString& GlobalizedFileName() { return Window->FGlobalizedFileName; }
    // The session's tables, to fill them directly once the work on worker
    // threads that reads them is done; TablesFilled tells the window, as an
    // opened translation would.
    TStrStrings& To() { return *Tables().FTo; }
    TStrStrings& From() { return *Tables().FFrom; }
    TStrStrings& Globalized() { return *Tables().FGlobalized; }
    void TablesFilled() { Window->Session().FilledBehind(); }
    QUndoStack& History() { return *Window->Session().FHistory; }
    QTreeWidgetItem*& CurrentGroup() { return Window->FCurrentGroup; }
    // The window finds nothing under folder writable, as a user without
    // permission there would (tests may run as root, whom permissions do not bind).
    void DenyWriting(const QString& folder)
    {
        Window->Session().FMayWrite = [folder](const QString& path) { return !path.startsWith(folder); };
    }
    bool& AutoGridFocus() { return Window->FAutoGridFocus; }

    TScriptedDialogs Dialogs;
    TfrmMain* Window = nullptr;

private:
    TTranslationSession& Tables() const
    {
        QThreadPool::globalInstance()->waitForDone();
        return Window->Session();
    }
    QTemporaryDir FDir;
};
