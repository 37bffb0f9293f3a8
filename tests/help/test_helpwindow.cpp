/*
 * Tests the help window TfrmHelp as ShowHelpWindow opens it into a numbered slot of
 * HelpWindowsManager. Each test writes its file into a shared temporary folder, asks for help in
 * slot 0, and drives keys, buttons and the clipboard. TScriptedDialogs takes the error boxes in
 * place of real ones, except in one test that answers a real box. Loading is checked across RTF,
 * byte order marks and plain text, in steps for large files, and for unreadable paths that still
 * open the window. cleanup deletes the slot's window, runs pending deletions and clears the test
 * program folder.
 */
#include "TScriptedDialogs.h"
#include "data/ULeakRegistry.h"
#include "settings/UStrings.h"
#include "ui/UHelp.h"
#include "ui/UHelpText.h"
#include "ui/UMyHelp.h"
#include "ui/USizeGribPanel.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>
#include <sys/stat.h>

namespace {

// Closed windows are freed through deferred deletion; this runs those deletions now, so counts and
// QPointers see the result at once.
void FreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int OpenHelpWindows()
{
    FreeDeferred();
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        count += qobject_cast<TfrmHelp*>(w) != nullptr;
    return count;
}

void PressKey(TfrmHelp* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to the focused control, as a user's would; a window with no focused control gets
    // them itself.
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
}

bool HasBoldRun(const QTextDocument* document, const QString& text)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text) && it.fragment().charFormat().fontWeight() == QFont::Bold)
                return true;
    return false;
}

}

class TestHelpWindow : public QObject {
    Q_OBJECT
private:
    // One folder serves the whole test object, so file names carry across tests and Write
    // overwrites.
    QTemporaryDir FDir;

    QString Write(const QString& name, const QByteArray& content)
    {
        const QString path = FDir.filePath(name);
        // Creates any subfolders named in the path, such as "docs" for the program folder test.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // A partial write would make later checks test the wrong content, so it ends the run.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            qFatal("cannot write the fixture %s", qPrintable(path));
        return path;
    }

    // Asks for help in slot 0 and returns the window of the slot.
    static TfrmHelp* Help(const QString& path)
    {
        // The window is looked up afterwards, and the pointer is null when the slot holds nothing.
        ShowHelpWindow(path, 0);
        return HelpWindowsManager.Window(0);
    }

private slots:
    void cleanup()
    {
        delete HelpWindowsManager.Window(0);
        FreeDeferred();
        // An empty folder restores the program folder that ExpandPath uses for {app}.
        SetAppFolderForTesting({});
    }

    void helpTwiceFocusesTheOpenWindow()
    {
        TScriptedDialogs dialogs;
        const QString path = Write("Help.txt", "first");
        TfrmHelp* window = Help(path);
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Help.txt"));
        QCOMPARE(window->reHelp->toPlainText(), QStringLiteral("first"));
        // A fresh window focuses its OK button, so Return closes it.
        QCOMPARE(window->focusWidget(), window->btnOK);

        // Making another window active lets the test see that the second request activates help
        // again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));

        // A different path still returns the open window.
        QCOMPARE(Help(Write("Other.txt", "other")), window);
        QCOMPARE(OpenHelpWindows(), 1);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(window->windowTitle(), QStringLiteral("Help.txt")); // kept its file, not reloaded
        QCOMPARE(window->reHelp->toPlainText(), QStringLiteral("first"));
        QVERIFY(dialogs.Shown.isEmpty());
    }

    void closingThenHelpReadsTheFileAgain()
    {
        TScriptedDialogs dialogs;
        const QString path = Write("Help.txt", "before");
        QPointer<TfrmHelp> first = Help(path);
        QVERIFY(QTest::qWaitForWindowActive(first));
        PressKey(first, Qt::Key_Escape);
        // The slot forgets the window as soon as Esc is handled, while the object itself lives
        // until deferred deletion runs.
        QVERIFY(!HelpWindowsManager.HasWindow(0));
        FreeDeferred();
        QVERIFY(first.isNull());

        // The file changes between openings, and the second window must show the new text, so the
        // file is read on each opening.
        Write("Help.txt", "after");
        TfrmHelp* second = Help(path);
        QVERIFY(second);
        QCOMPARE(second->reHelp->toPlainText(), QStringLiteral("after"));
    }

    void closeKeysAndButtons_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Esc") << int(Qt::NoModifier) << true;
        // Escape with any modifier leaves the window open.
        QTest::newRow("Shift+Esc") << int(Qt::ShiftModifier) << false;
        QTest::newRow("Ctrl+Esc") << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Esc") << int(Qt::AltModifier) << false;
    }
    void closeKeysAndButtons()
    {
        QFETCH(int, modifiers);
        QFETCH(bool, closes);
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.txt", "text"));
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->reHelp->setFocus(); // the window sees the key before the text does
        PressKey(window, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(!HelpWindowsManager.HasWindow(0), closes);
        // A closed window must really be gone, not just hidden.
        QCOMPARE(OpenHelpWindows(), closes ? 0 : 1);
    }

    void okCloses()
    {
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.txt", "text"));
        // OK closes and frees the window as Escape does.
        QTest::mouseClick(window->btnOK, Qt::LeftButton);
        QVERIFY(!HelpWindowsManager.HasWindow(0));
        QCOMPARE(OpenHelpWindows(), 0);
    }

    void enterClicksTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("onCopy");
        QTest::newRow("Return on OK") << int(Qt::Key_Return) << false;
        QTest::newRow("Enter on OK") << int(Qt::Key_Enter) << false;
        QTest::newRow("Return on Copy") << int(Qt::Key_Return) << true;
        QTest::newRow("Enter on Copy") << int(Qt::Key_Enter) << true;
    }
    void enterClicksTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(bool, onCopy);
        TScriptedDialogs dialogs;
        // Clearing first means an empty clipboard after OK shows that nothing was copied.
        QGuiApplication::clipboard()->clear();
        TfrmHelp* window = Help(Write("Help.txt", "entered"));
        QVERIFY(QTest::qWaitForWindowActive(window));
        (onCopy ? window->btnCopy : window->btnOK)->setFocus();
        PressKey(window, Qt::Key(key));
        QCOMPARE(HelpWindowsManager.HasWindow(0), onCopy);
        QCOMPARE(QGuiApplication::clipboard()->text(), onCopy ? QStringLiteral("entered") : QString());
    }

    void loading_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("boldRun");
        QTest::addColumn<QString>("error");
        // The columns are the raw file bytes, the expected plain text, a text that must be bold
        // (empty to skip) and the expected error box text (empty for none).
        QTest::newRow("RTF formatted") << QByteArray(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 Keys: {\b F1} help\par})")
                                       << "Keys: F1 help" << "F1" << "";
        // Without a byte order mark, the RTF's declared code page decodes \'e9.
        QTest::newRow("RTF without mark in its code page")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}") << QString::fromUtf8("caf\u00E9") << "" << "";
        // A UTF-8 mark before RTF is skipped, and the rest is still read as RTF.
        QTest::newRow("RTF after a UTF-8 mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 {\\b x}y}") << "xy" << "x" << "";
        QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF" "caf\xC3\xA9\nline") << QString::fromUtf8("caf\u00E9\nline")
                                    << "" << "";
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE" "a\0\xE9\0\x14\x20", 8)
                                        << QString::fromUtf8("a\u00E9\u2014") << "" << "";
        QTest::newRow("UTF-16 BE mark") << QByteArray("\xFE\xFF\0a\0\xE9\x20\x14", 8)
                                        << QString::fromUtf8("a\u00E9\u2014") << "" << "";
        // Without a mark and not being RTF, the bytes are decoded in the system encoding, which
        // this row expects to read UTF-8.
        QTest::newRow("no mark, system encoding") << QByteArray("caf\xC3\xA9") << QString::fromUtf8("caf\u00E9") << ""
                                                  << "";
        // Opening braces alone do not make RTF, so the text is shown literally.
        QTest::newRow("braces but not RTF") << QByteArray("{\\rt x}") << "{\\rt x}" << "" << "";
        // RTF nested too deeply to read falls back to showing the bytes as text, with no error
        // box.
        QTest::newRow("RTF nested beyond reading shown as text")
            << QByteArray("{\\rtf1 ") + QByteArray(500, '{') << "{\\rtf1 " + QString(500, u'{') << "" << "";
        // An empty file gives an empty text and no box.
        QTest::newRow("empty file") << QByteArray() << "" << "" << "";
        // Bytes that cannot be shown give "Failed to Load Stream." and leave the placeholder.
        QTest::newRow("binary") << QByteArray("\x7F" "ELF\0\0\x01", 7) << "reHelp" << ""
                                << "Failed to Load Stream.";
    }
    void loading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        QFETCH(QString, boldRun);
        QFETCH(QString, error);
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.dat", content));
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->reHelp->toPlainText(), text);
        if (!boldRun.isEmpty())
            QVERIFY(HasBoldRun(window->reHelp->document(), boldRun));
        QCOMPARE(dialogs.Texts(), error.isEmpty() ? QStringList() : QStringList{error});
    }

    void largeFileShowsItsBeginningAtOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text");
        QByteArray lines;
        // Lines are added until they fill five loading steps. Two of every three end with LF and
        // the rest with CR LF, which the expected text turns into LF.
        for (int i = 0; lines.size() < 5 * THelpLoader::StepChars; ++i)
            lines += "line " + QByteArray::number(i) + (i % 3 ? "\n" : "\r\n");
        QTest::newRow("text lines") << lines << QString::fromLatin1(lines).replace("\r\n", "\n");
        // Five steps' worth of characters in one line with no break.
        const QByteArray words = QByteArray("word ").repeated(5 * THelpLoader::StepChars / 5);
        QTest::newRow("one line of text") << words << QString::fromLatin1(words);
        // StepChars paragraphs of "w"; the last paragraph's break is not part of the shown text,
        // hence the chop.
        QTest::newRow("RTF") << "{\\rtf1 " + QByteArray("w\\par ").repeated(THelpLoader::StepChars) + "}"
                             << QString("w\n").repeated(THelpLoader::StepChars).chopped(1);
        // The excess nesting comes only after five steps of spaces, so RTF parts were already
        // shown when the reader gives up. The final text must still be the whole file shown as
        // text.
        const QByteArray deep = "{\\rtf1 x\\par " + QByteArray(5 * THelpLoader::StepChars, ' ') + QByteArray(300, '{');
        QTest::newRow("RTF found too deep after a while, as text") << deep << QString::fromLatin1(deep);
    }
    void largeFileShowsItsBeginningAtOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.dat", content));
        // Help returns while loading continues, with only a first part in the document.
        QVERIFY(window->Loading());
        QVERIFY(window->reHelp->document()->characterCount() < text.size());
        // Loading proceeds on the event loop and must end with the whole text shown.
        while (window->Loading())
            QCoreApplication::processEvents();
        QTextCursor all(window->reHelp->document());
        all.select(QTextCursor::Document);
        // ShownText gives the text as displayed, so the complete content can be compared.
        QCOMPARE(ShownText(all), text);
        QVERIFY(dialogs.Shown.isEmpty());
    }

    void unreadableFileStillOpensTheWindow_data()
    {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        // Each row expects one error box naming the path and the reason, the file name as caption,
        // and the placeholder text.
        const QString missing = FDir.filePath("missing.rtf");
        QTest::newRow("missing") << missing
                                 << QString("Cannot open file \"%1\". No such file or directory.").arg(missing)
                                 << "missing.rtf";
        QTest::newRow("directory") << FDir.path()
                                   << QString("Cannot open file \"%1\". file to open is a directory.").arg(FDir.path())
                                   << QFileInfo(FDir.path()).fileName();
        QTest::newRow("empty HelpFile") << "" << "Cannot open file \"\". No file name specified." << "";
        const QString large = Write("large.txt", {});
        // MaxFileSize + 1 bytes is just past the limit, and the size check must refuse the file
        // before reading it.
        QFile(large).resize(THelpLoader::MaxFileSize + 1); // sparse: nothing of it is read
        QTest::newRow("too large") << large << QString("Cannot open file \"%1\". It is larger than 64 MiB.").arg(large)
                                   << "large.txt";
        const QString pipe = FDir.filePath("pipe");
        QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0); // opening it would wait for a writer
        QTest::newRow("named pipe") << pipe << QString("Cannot open file \"%1\". It is not a regular file.").arg(pipe)
                                    << "pipe";
        // A device file is refused as not regular, like the pipe.
        QTest::newRow("device") << "/dev/zero" << "Cannot open file \"/dev/zero\". It is not a regular file."
                                << "zero";
    }
    void unreadableFileStillOpensTheWindow()
    {
        QFETCH(QString, helpFile);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        TScriptedDialogs dialogs;
        // ExpandPath runs as it would for a target's HelpFile, so the empty row reaches
        // ShowHelpWindow as an empty path.
        TfrmHelp* window = Help(ExpandPath(helpFile));
        QVERIFY(window && window->isVisible());
        QCOMPARE(dialogs.Texts(), QStringList{message});
        QCOMPARE(dialogs.Shown[0].Title, QStringLiteral("Lingrid"));
        QCOMPARE(dialogs.Shown[0].Icon, QMessageBox::Critical);
        QCOMPARE(window->windowTitle(), caption);
        QCOMPARE(window->reHelp->toPlainText(), QStringLiteral("reHelp"));
        // The window stays in slot 0 despite the error.
        QVERIFY(HelpWindowsManager.HasWindow(0));
    }

    void missingFileInARealMessageBox()
    {
        QString shown;
        // With no scripted dialogs the box is real and modal. This timer runs inside the box's own
        // event loop, reads its text and presses OK so Help can return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        TfrmHelp* window = Help(FDir.filePath("gone.txt"));
        // Only the start of the message is fixed, because the reason comes from the system.
        QVERIFY(shown.startsWith("Cannot open file \"" + FDir.filePath("gone.txt") + "\". "));
        QCOMPARE(window->reHelp->toPlainText(), QStringLiteral("reHelp"));
    }

    void appPlaceholderAndBackslashes()
    {
        TScriptedDialogs dialogs;
        Write("docs/Help.txt", "from the program folder");
        // The folder is given with a trailing slash; {app} expands to it, and the backslashes
        // after it still lead to the file.
        SetAppFolderForTesting(FDir.path() + u'/');
        TfrmHelp* window = Help(ExpandPath(QStringLiteral("{app}\\docs\\Help.txt")));
        QCOMPARE(window->windowTitle(), QStringLiteral("Help.txt"));
        QCOMPARE(window->reHelp->toPlainText(), QStringLiteral("from the program folder"));
        QVERIFY(dialogs.Shown.isEmpty());
    }

    void copyTakesTheWholeText()
    {
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.rtf", R"({\rtf1 First {\b line}\par Second line\par})"));
        QTextCursor part(window->reHelp->document());
        // Selects positions 2 to 5 only.
        part.setPosition(2);
        part.setPosition(5, QTextCursor::KeepAnchor);
        window->reHelp->setTextCursor(part);

        QTest::mouseClick(window->btnCopy, Qt::LeftButton);
        // Copy ignores the partial selection and takes the whole document; the paragraph break
        // becomes "\n" and the bold is gone in plain text.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("First line\nSecond line"));
        // The whole text is also left selected.
        QCOMPARE(window->reHelp->textCursor().selection().toPlainText(), QStringLiteral("First line\nSecond line"));
    }

    void copyKeepsTheShownText_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("copied");
        // A non-breaking space stays U+00A0 in the copy rather than becoming a plain space.
        QTest::newRow("non-breaking space") << QByteArray(R"({\rtf1 a\~b})") << QString::fromUtf8("a\u00A0b");
        QTest::newRow("paragraphs and line breaks") << QByteArray(R"({\rtf1 a\line b\par c\par})") << "a\nb\nc";
        // Table cells are joined by tabs and rows by line breaks, and a paragraph inside a cell
        // breaks the line.
        QTest::newRow("table") << QByteArray(R"({\rtf1 x\par\trowd a\cell b\par c\cell\row\trowd d\cell e\cell\row y})")
                               << "x\na\tb\nc\nd\te\ny";
        // A paragraph of 10000 words is copied whole, with no breaks inserted.
        QTest::newRow("long paragraph") << "{\\rtf1 " + QByteArray("word ").repeated(10000) + "}"
                                        << QString("word ").repeated(10000);
        // In plain text, CR LF is copied as one LF.
        QTest::newRow("plain text") << QByteArray("\xEF\xBB\xBF" "x\xC2\xA0y\r\nz") << QString::fromUtf8("x\u00A0y\nz");
    }
    void copyKeepsTheShownText()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, copied);
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.dat", content));
        QTest::mouseClick(window->btnCopy, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), copied);
        QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml()); // pasted into a word processor it keeps its form
    }

    void layoutFollowsTheSize()
    {
        TScriptedDialogs dialogs;
        TfrmHelp* window = Help(Write("Help.txt", "text"));
        // At the default size the bottom panel is 41 high, leaving 334 - 41 = 293 for the text
        // panel. reHelp is inset one pixel on each side, giving 528 x 291.
        QCOMPARE(window->size(), QSize(530, 334));
        QCOMPARE(window->SizeGripPanel1->geometry(), QRect(0, 293, 530, 41));
        QCOMPARE(window->Panel1->geometry(), QRect(0, 0, 530, 293));
        QCOMPARE(window->reHelp->geometry(), QRect(1, 1, 528, 291));
        QCOMPARE(window->btnOK->geometry(), QRect(16, 8, 75, 25));
        QCOMPARE(window->btnCopy->geometry(), QRect(120, 8, 75, 25));
        QCOMPARE(window->reHelp->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QVERIFY(window->reHelp->isReadOnly());

        // After resizing to 700 x 500, the bottom panel moves to 500 - 41 = 459 and reHelp grows
        // to 698 x 457, while the buttons keep their place in their panel.
        window->resize(700, 500);
        QCOMPARE(window->SizeGripPanel1->geometry(), QRect(0, 459, 700, 41));
        QCOMPARE(window->reHelp->geometry(), QRect(1, 1, 698, 457));
        QCOMPARE(window->btnOK->geometry(), QRect(16, 8, 75, 25));
    }

    void failureWhileStoringFreesTheWindow()
    {
        // Slot 1 does not exist: storing the window there fails after it was created.
        TScriptedDialogs dialogs;
        ShowHelpWindow(Write("Help.txt", "text"), 1);
        // The failure shows one box titled "Error", and no window is left behind.
        QCOMPARE(dialogs.Texts(), QStringList{"Could not create/show window"});
        QCOMPARE(dialogs.Shown[0].Title, QStringLiteral("Error"));
        QCOMPARE(OpenHelpWindows(), 0);
        // Slot 0 is untouched by the failed request for slot 1.
        QVERIFY(!HelpWindowsManager.HasWindow(0));
    }

    // Last: the event loop ends here, as it does when the program exits.
    void openWindowsAreFreedWithTheApplication()
    {
        TScriptedDialogs dialogs;
        QPointer<TfrmHelp> window = Help(Write("Help.txt", "text"));
        QVERIFY(window);
        // Queued before exec, so quit runs as soon as the loop starts.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        // Ending the loop must delete the open window and empty the slot, with no leak recorded.
        QVERIFY(window.isNull());
        QVERIFY(!HelpWindowsManager.HasWindow(0));
        QVERIFY(!LeakRegistry::Report().contains("TfrmHelp"));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "test_helpwindow.moc"
