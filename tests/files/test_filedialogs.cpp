/*
 * Tests the fixed-layout Save As dialog (captions, focus, centring, keyboard handling, and an OK
 * button that depends on the typed name) and the open dialog wrapper TOpenDialog. TOpenDialog is
 * run two ways: through TScriptedFileDialogs, which answers each Execute call with a queued Choose
 * or Cancel and records each showing in Shown, and as a real non-native QFileDialog driven by
 * timers. A timer is needed because Execute and exec only return once their modal loop ends. In
 * each real-dialog test, the scheduled code types into the dialog's "fileNameEdit" line edit while
 * that loop runs.
 */
#include "TScriptedFileDialogs.h"
#include "ui/USave.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
// Expected result of a key row, stored in the int "outcome" column and compared back against these
// values in keys().
enum TOutcome { StaysOpen, Accepted, Rejected };

// Key clicks and focus checks need an active window, so every test waits for activation after
// showing.
void ShowActive(QDialog& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}
}

// Lets addColumn<Qt::KeyboardModifiers> and QFETCH store the modifier flags in test data.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    // The dialog has a fixed size, since its minimum and maximum are equal. On first show, focus
    // is in the name edit and OK is disabled because that edit is empty.
    void saveAsLayout()
    {
        TfrmSaveAs dialog;
        ShowActive(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Save As"));
        QCOMPARE(dialog.size(), QSize(375, 99));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QCOMPARE(dialog.Label2->text(), QStringLiteral("&FileName (Without Path and Extension):"));
        QCOMPARE(dialog.Label2->buddy(), dialog.edtFileName);
        QCOMPARE(dialog.btnOK->text(), QStringLiteral("&OK"));
        QCOMPARE(dialog.btnCancel->text(), QStringLiteral("&Cancel"));
        QVERIFY(dialog.btnOK->isDefault());
        QVERIFY(dialog.edtFileName->text().isEmpty());
        QVERIFY(!dialog.btnOK->isEnabled());
        QVERIFY(!dialog.Label1->isVisible());
        QVERIFY(!dialog.edtAuthors->isVisible());
        QCOMPARE(QApplication::focusWidget(), dialog.edtFileName);
        // Allows one pixel of rounding on each axis, for example an offset of (1, 1), whose
        // Manhattan length is exactly 2.
        const QPoint offCentre = dialog.frameGeometry().center() - dialog.screen()->availableGeometry().center();
        QVERIFY(offCentre.manhattanLength() <= 2);
    }

    // OK follows whether the name edit holds text, whether the text changes by typing, by deleting
    // the last character, or by a programmatic insert.
    void okFollowsName()
    {
        TfrmSaveAs dialog;
        ShowActive(dialog);
        QTest::keyClick(dialog.edtFileName, Qt::Key_F);
        QVERIFY(dialog.btnOK->isEnabled());
        QTest::keyClick(dialog.edtFileName, Qt::Key_Backspace);
        QVERIFY(!dialog.btnOK->isEnabled());
        dialog.edtFileName->insert(QStringLiteral("pasted"));
        QVERIFY(dialog.btnOK->isEnabled());
    }

    // Each row types some text, optionally moves focus to Cancel, and then sends one key. Escape
    // leaves the dialog open in both rows, even with focus on Cancel.
    void keys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("focusCancel");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("outcome");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("enter with a name") << "fr" << false << int(Qt::Key_Return) << none << int(Accepted);
        QTest::newRow("keypad enter") << "fr" << false << int(Qt::Key_Enter) << none << int(Accepted);
        QTest::newRow("enter without a name") << "" << false << int(Qt::Key_Return) << none << int(StaysOpen);
        QTest::newRow("enter on focused cancel") << "fr" << true << int(Qt::Key_Return) << none << int(Rejected);
        QTest::newRow("alt+o") << "fr" << false << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << int(Accepted);
        QTest::newRow("alt+o without a name")
            << "" << false << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::AltModifier) << int(StaysOpen);
        QTest::newRow("alt+c") << "fr" << false << int(Qt::Key_C) << Qt::KeyboardModifiers(Qt::AltModifier)
                               << int(Rejected);
        QTest::newRow("esc") << "fr" << false << int(Qt::Key_Escape) << none << int(StaysOpen);
        QTest::newRow("esc on cancel") << "" << true << int(Qt::Key_Escape) << none << int(StaysOpen);
    }
    void keys()
    {
        QFETCH(QString, typed);
        QFETCH(bool, focusCancel);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, outcome);
        TfrmSaveAs dialog;
        ShowActive(dialog);
        QTest::keyClicks(dialog.edtFileName, typed);
        if (focusCancel)
            dialog.btnCancel->setFocus();
        // The key goes to whichever widget holds focus, so Return in the "enter on focused cancel"
        // row reaches Cancel rather than the name edit.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        if (outcome == StaysOpen) {
            // An access key clicks its button later, but presses it at once.
            QVERIFY(!dialog.btnOK->isDown() && !dialog.btnCancel->isDown());
            QVERIFY(dialog.isVisible());
            return;
        }
        // Polls the event loop, because the button may not close the dialog within keyClick
        // itself.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), outcome == Accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    // Closing through the window's close box counts as Cancel even when a valid name has been
    // typed.
    void closeBoxCancels()
    {
        TfrmSaveAs dialog;
        ShowActive(dialog);
        QTest::keyClicks(dialog.edtFileName, QStringLiteral("fr"));
        QVERIFY(dialog.close());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // Alt+F is the access key of Label2, whose buddy is the name edit. It moves focus there from
    // Cancel and does not close the dialog.
    void altFFocusesName()
    {
        TfrmSaveAs dialog;
        ShowActive(dialog);
        QTest::keyClicks(dialog.edtFileName, QStringLiteral("x"));
        dialog.btnCancel->setFocus();
        QTest::keyClick(dialog.btnCancel, Qt::Key_F, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), dialog.edtFileName);
        QVERIFY(dialog.isVisible());
    }

    // exec runs its own event loop, and the zero-delay timer fires inside it. Two blanks count as
    // a name, so Return accepts, and the caller receives the blanks untrimmed.
    void blanksReachTheCaller()
    {
        TfrmSaveAs dialog;
        QTimer::singleShot(0, &dialog, [&] {
            QTest::keyClicks(dialog.edtFileName, QStringLiteral("  "));
            QTest::keyClick(dialog.edtFileName, Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QCOMPARE(dialog.edtFileName->text(), QStringLiteral("  "));
    }

    // After a Choose, Execute returns true and FileName holds the chosen path. After a Cancel,
    // Execute returns false and FileName keeps the earlier choice. The second showing is offered
    // that earlier file.
    void openDialogRemembersLastFile()
    {
        TScriptedFileDialogs files;
        TOpenDialog dialog;
        files.Choose(QStringLiteral("/lang/de.xml"));
        QVERIFY(dialog.Execute(QStringLiteral("/lang/"), QStringLiteral("Translation files (*.xml)")));
        QCOMPARE(dialog.FileName(), QStringLiteral("/lang/de.xml"));
        files.Cancel();
        QVERIFY(!dialog.Execute(QStringLiteral("/lang/"), QStringLiteral("Translation files (*.lng)")));
        QCOMPARE(dialog.FileName(), QStringLiteral("/lang/de.xml"));
        QCOMPARE(files.Shown.size(), 2);
        QCOMPARE(files.Shown[0].InitialDir, QStringLiteral("/lang/"));
        QCOMPARE(files.Shown[0].Filter, QStringLiteral("Translation files (*.xml)"));
        QVERIFY(files.Shown[0].Offered.isEmpty());
        QCOMPARE(files.Shown[1].Filter, QStringLiteral("Translation files (*.lng)"));
        QCOMPARE(files.Shown[1].Offered, QStringLiteral("/lang/de.xml"));
    }

    // The real dialog: starts in the folder with the filter, and takes the
    // typed name of a file that does not exist yet.
    void realOpenDialogTakesTypedName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TOpenDialog dialog;
        // Forces Qt's own widget dialog, so its "fileNameEdit" child can be found and typed into.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QString shownDir;
        QStringList shownFilters;
        QTimer::singleShot(0, &dialog, [&] {
            // Execute shows the dialog modally, so the active modal widget at timer time is that
            // file dialog.
            auto* modal = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(modal);
            shownDir = modal->directory().absolutePath();
            shownFilters = modal->nameFilters();
            auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(QStringLiteral("new.xml"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        const bool chosen = dialog.Execute(dir.path(), QStringLiteral("Translation files (*.xml)"));
        // If Return did not close the dialog, it is rejected so nothing stays shown after the
        // test.
        if (dialog.isVisible())
            dialog.reject();
        QVERIFY(chosen);
        QCOMPARE(shownDir, dir.path());
        QCOMPARE(shownFilters, QStringList{QStringLiteral("Translation files (*.xml)")});
        // The typed name is returned joined to the starting folder, although no such file exists.
        QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("new.xml")));
    }

    // The real dialog offers the file chosen last with its name selected, so
    // that a typed name replaces it. The files exist: the dialog then also
    // selects the file in its list, which rewrites the name.
    void realOpenDialogSelectsTheOfferedName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TOpenDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // Schedules the typing, then runs Execute. The offered name is read before typing because
        // keyClicks replaces the selected text.
        const auto typeName = [&](const QString& typed, QString* offered) {
            QTimer::singleShot(0, &dialog, [&dialog, typed, offered] {
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                QVERIFY(QTest::qWaitForWindowActive(&dialog));
                *offered = name->selectedText();
                QTest::keyClicks(name, typed);
                QTest::keyClick(name, Qt::Key_Return);
                // Ends the modal loop when Return did not accept, so Execute cannot block the
                // test.
                if (dialog.isVisible())
                    dialog.reject();
            });
            return dialog.Execute(dir.path(), QStringLiteral("Translation files (*.xml)"));
        };
        // Creates both files empty, so the dialog can find them in its list.
        for (const char* file : {"Deutsch.xml", "English.xml"}) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QString offered;
        QVERIFY(typeName(QStringLiteral("Deutsch.xml"), &offered));
        // On the first run no file has been chosen yet, so nothing is offered.
        QCOMPARE(offered, QString());
        QVERIFY(typeName(QStringLiteral("English.xml"), &offered));
        QCOMPARE(offered, QStringLiteral("Deutsch.xml"));
        QCOMPARE(dialog.FileName(), dir.filePath(QStringLiteral("English.xml")));
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_filedialogs.moc"
