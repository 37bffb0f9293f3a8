// The grid's cell editor with long and multi-line texts: it grows with its
// text over the rows below up to a limit, keeps every line break as stored,
// and hands Up and Down to the grid only from its first and last line.
#include "TMainWindowFixture.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString Main = u"Main"_s;

QString Id(int index)
{
    return TMainWindowFixture::StandardGroups()[0].second[index].first;
}

// Puts text into the to-table and opens the editor on it (Main, entry index).
TCellEditor* EditorOn(TMainWindowFixture& f, int index, const QString& text)
{
    f.To().SetValue(Main, Id(index), text);
    f.Window->GotoEntry(Main, index);
    return f.Editor();
}

QString Stored(TMainWindowFixture& f, int index)
{
    return f.To().GetValue(Main, Id(index));
}

}

class TestCellEditor : public QObject {
    Q_OBJECT

private slots:
    void heightFollowsTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << QString() << 1;
        QTest::newRow("one line") << u"Open the file"_s << 1;
        QTest::newRow("two lines") << u"Open\nthe file"_s << 2;
        QTest::newRow("every kind of break") << u"a\r\nb\rc\u2029d\ne"_s << 5;
        QTest::newRow("empty lines") << u"\n\n"_s << 3;
        QTest::newRow("long text wraps") << u"word "_s.repeated(400) << TCellEditor::MaxLines;
        QTest::newRow("more lines than the limit") << u"line\n"_s.repeated(30) << TCellEditor::MaxLines;
    }
    void heightFollowsTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TCellEditor* editor = EditorOn(f, 0, text);
        QCOMPARE(editor->text(), text);
        QVERIFY(!w.acSave->isEnabled());
        QVERIFY(!w.acUndo->isEnabled());
        const QRect cell = w.sgMain->visualRect(w.sgMain->model()->index(0, 2));
        QCOMPARE(editor->geometry().topLeft(), cell.topLeft());
        QCOMPARE(editor->width(), cell.width());
        QCOMPARE(editor->height(), w.sgMain->CellHeight(lines));
        QCOMPARE(editor->verticalScrollBar()->maximum() > 0, lines == TCellEditor::MaxLines);
    }

    // Typing line after line: one line more each time up to the limit, then
    // the editor scrolls and keeps the caret in view.
    void growsWhileTypingThenScrolls()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TCellEditor* editor = EditorOn(f, 0, {});
        QString typed;
        for (int line = 1; line <= TCellEditor::MaxLines + 3; ++line) {
            if (line > 1) {
                QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
                typed += u'\n';
            }
            QTest::keyClicks(editor, QString::number(line));
            typed += QString::number(line);
            QCOMPARE(editor->height(), w.sgMain->CellHeight(std::min(line, TCellEditor::MaxLines)));
            QVERIFY(editor->viewport()->rect().contains(editor->cursorRect()));
        }
        QVERIFY(editor->verticalScrollBar()->isVisible());
        QCOMPARE(Stored(f, 0), typed);
        // Plain Enter selects the text and adds no line.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(editor->selectedText(), typed);
        QCOMPARE(Stored(f, 0), typed);

        // Removing the text shrinks the editor back to its cell.
        QTest::keyClick(editor, Qt::Key_Delete);
        QCOMPARE(editor->geometry(), w.sgMain->visualRect(w.sgMain->model()->index(0, 2)));
    }

    // Left behind, a typed text of several lines shows them in its row, as a
    // stored one does.
    void rowLeftBehindShowsItsLines()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TCellEditor* editor = EditorOn(f, 0, {});
        QTest::keyClicks(editor, u"a"_s);
        QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(editor, u"b"_s);
        QTest::keyClick(editor, Qt::Key_Down);
        QCOMPARE(w.sgMain->Row(), 2);
        QCOMPARE(w.sgMain->rowHeight(0), w.sgMain->LinesHeight(2));
    }

    // A cell near the grid's bottom grows only as far as the grid shows.
    void stopsAtTheBottomOfTheGrid()
    {
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        const int last = f.Globalized().EntryCount(Main) - 1;
        // The grid shows the rows above the last one and six lines more.
        const int shown = w.sgMain->rowViewportPosition(last) + w.sgMain->LinesHeight(6);
        w.resize(w.width(), w.height() - (w.sgMain->viewport()->height() - shown));
        QTRY_COMPARE(w.sgMain->viewport()->height(), shown);
        TCellEditor* editor = EditorOn(f, last, u"line\n"_s.repeated(30));
        const QRect cell = w.sgMain->visualRect(w.sgMain->model()->index(last, 2));
        const int room = w.sgMain->viewport()->height() - cell.top();
        QVERIFY2(room < w.sgMain->CellHeight(TCellEditor::MaxLines), "the window leaves too much room");
        QCOMPARE(editor->geometry(), QRect(cell.topLeft(), QSize(cell.width(), std::max(room, cell.height()))));
    }

    // Stored breaks, tabs and no-break spaces survive an edit, a copy and a
    // paste; a typed break is a line feed.
    void storedTextKeptExactly_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed"); // "|" is Shift+Enter, "<" Backspace, "~" Ctrl+Z
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << u"a\r\nb"_s << u"c"_s << u"a\r\nbc"_s;
        QTest::newRow("typed break") << u"a\rb"_s << u"|c"_s << u"a\rb\nc"_s;
        QTest::newRow("deleted break") << u"a\rb\r\nc"_s << u"<<x"_s << u"a\rbx"_s;
        QTest::newRow("undone deletes") << u"a\rb\r\nc"_s << u"<<~"_s << u"a\rb\r\nc"_s;
        QTest::newRow("mixed breaks") << u"a\rb\u2029c\r\nd\ne"_s << u"x"_s << u"a\rb\u2029c\r\nd\nex"_s;
        QTest::newRow("tabs and no-break spaces") << u"\ta\u00a0b\t"_s << u"c"_s << u"\ta\u00a0b\tc"_s;
        QTest::newRow("frame marks") << u"a\uFDD0b\uFDD1c"_s << u"x"_s << u"a\uFDD0b\uFDD1cx"_s;
        QTest::newRow("line separator") << u"a\u2028b"_s << u"|c"_s << u"a\u2028b\nc"_s;
    }
    void storedTextKeptExactly()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        f.Show();
        TCellEditor* editor = EditorOn(f, 0, stored);
        QCOMPARE(editor->text(), stored);
        editor->end(false);
        for (const QChar c : typed) {
            if (c == u'|')
                QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
            else if (c == u'<')
                QTest::keyClick(editor, Qt::Key_Backspace);
            else if (c == u'~')
                QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
            else
                QTest::keyClicks(editor, QString(c));
        }
        QCOMPARE(Stored(f, 0), expected);
        // Undo opened the editor anew on its row.
        editor = f.Editor();
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Pasting it back in place changes nothing.
        QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Stored(f, 0), expected);
    }

    // Up and Down move the caret within a text of several lines and the
    // grid's cursor from its first or last line; a one-line text always
    // moves the grid's cursor.
    void upAndDown_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caretAtStart");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        const int up = Qt::Key_Up;
        const int down = Qt::Key_Down;
        QTest::newRow("one line, down") << u"abc"_s << false << QList<int>{down} << 3;
        QTest::newRow("one line, up") << u"abc"_s << false << QList<int>{up} << 1;
        QTest::newRow("last line, down") << u"a\nb\nc"_s << false << QList<int>{down} << 3;
        QTest::newRow("last line, up within") << u"a\nb\nc"_s << false << QList<int>{up, up} << 2;
        QTest::newRow("last line, up out") << u"a\nb\nc"_s << false << QList<int>{up, up, up} << 1;
        QTest::newRow("first line, up") << u"a\nb\nc"_s << true << QList<int>{up} << 1;
        QTest::newRow("first line, down within") << u"a\nb\nc"_s << true << QList<int>{down, down} << 2;
        QTest::newRow("wrapped line, up within") << u"word "_s.repeated(100) << false << QList<int>{up} << 2;
    }
    void upAndDown()
    {
        QFETCH(QString, text);
        QFETCH(bool, caretAtStart);
        QFETCH(QList<int>, keys);
        TMainWindowFixture f;
        f.WriteStandardTarget();
        TfrmMain& w = f.Show();
        TCellEditor* editor = EditorOn(f, 1, text);
        editor->moveCursor(caretAtStart ? QTextCursor::Start : QTextCursor::End);
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTEST(w.sgMain->Row(), "row");
        QCOMPARE(QApplication::focusWidget(), f.Editor());
    }
};

QTEST_MAIN(TestCellEditor)
#include "test_cell_editor.moc"
