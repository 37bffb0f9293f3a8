#pragma once

#include <QTextEdit>

class QTextCursor;

// The help window's text control. What it copies keeps every character as
// shown: Qt's own plain text of a selection turns non-breaking spaces into
// spaces.
class THelpTextEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// The selected text as shown: a line for each paragraph (and at each line
// break), the cells of a table row separated by tabs, every other character
// as it is.
QString ShownText(const QTextCursor& selection);
