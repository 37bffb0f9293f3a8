/*
 * Builds the find bar's controls in a flow layout, turns their changes into the bar's signals, and
 * shows the window's results in its labels. Text, option and column toggles all end in
 * SearchChanged, the filter toggle in FilterChanged, and Enter and Escape reaching keyPressEvent
 * become find-next, find-previous and close requests. Once every control exists, the constructor
 * makes the bar the event filter of each child widget, so its key rules reach fields and buttons
 * alike. Options and Columns read the controls' state when asked; the bar keeps no copy of it.
 */
#include "ui/UFindBar.h"

#include "find/USearchTables.h"
#include "ui/UActionKeys.h"
#include "ui/UFlowLayout.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

namespace {

// A field with its caption, kept together in one row of the bar.
QWidget* Labelled(const QString& caption, QLineEdit* field, QWidget* parent)
{
    // The pair is a child of the bar, so it is deleted with it; the label's buddy makes the
    // caption's mnemonic focus the field, and stretch 1 gives the field the room the caption does
    // not need.
    auto* pair = new QWidget(parent);
    auto* layout = new QHBoxLayout(pair);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(caption, pair);
    label->setBuddy(field);
    // The field was made as a child of the bar; moving it under the pair lets the pair's layout
    // place it and makes it go with the pair.
    field->setParent(pair);
    layout->addWidget(label);
    layout->addWidget(field, 1);
    return pair;
}

} // namespace

TFindBar::TFindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    // The bar wraps into more rows rather than widen the window. Its
    // mnemonics stay clear of the menu bar's (F, E, G, T).
    auto* layout = new TFlowLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setClearButtonEnabled(true);
    layout->addWidget(Labelled(QStringLiteral("Fi&nd:"), FindEdit, this));

    // NewToggle adds to layout(), so the flow layout must exist first, and the items appear in the
    // order they are made.
    MatchCaseButton = NewToggle(QStringLiteral("Match &case"), QStringLiteral("Letter case must match"), false);
    WholeWordsButton = NewToggle(QStringLiteral("&Whole words"), QStringLiteral("Only whole words match"), false);
    RegexButton = NewToggle(QStringLiteral("Regular e&xpression"), QStringLiteral("The text is a regular expression"),
                            false);
    // Replace works on Translate To alone, so it sits with the find field's options.
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceEdit->setClearButtonEnabled(true);
    ReplaceEdit->setToolTip(QStringLiteral("Replaces in Translate To; with a regular expression \\1 to \\9 "
                                           "stand for its groups"));
    // The replace field and its buttons form one widget, so they hide, show and wrap onto a new
    // row as a unit.
    ReplaceRow = new QWidget(this);
    auto* replaceLayout = new QHBoxLayout(ReplaceRow);
    replaceLayout->setContentsMargins(0, 0, 0, 0);
    replaceLayout->setSpacing(4);
    replaceLayout->addWidget(Labelled(QStringLiteral("Replace wit&h:"), ReplaceEdit, ReplaceRow), 1);
    ReplaceButton = new QToolButton(ReplaceRow);
    ReplaceButton->setText(QStringLiteral("Replace"));
    ReplaceButton->setToolTip(QStringLiteral("Replaces the matches in the current row's translation, then goes "
                                             "to the next row with a match (Enter in the field)"));
    ReplaceAllButton = new QToolButton(ReplaceRow);
    ReplaceAllButton->setText(QStringLiteral("Replace &All..."));
    ReplaceAllButton->setToolTip(QStringLiteral("Shows every row the filter shows that would change, then "
                                                "replaces in the rows left ticked, as one step to undo"));
    replaceLayout->addWidget(ReplaceButton);
    replaceLayout->addWidget(ReplaceAllButton);
    // Hidden until OpenReplace; a hidden widget counts as an empty item, which the flow layout
    // skips, so it takes no room.
    ReplaceRow->hide();
    layout->addWidget(ReplaceRow);
    connect(ReplaceButton, &QToolButton::clicked, this, &TFindBar::ReplaceRequested);
    connect(ReplaceAllButton, &QToolButton::clicked, this, &TFindBar::ReplaceAllRequested);
    // Enter in the replace field replaces, like the button; Enter in the find field reaches
    // keyPressEvent instead.
    connect(ReplaceEdit, &QLineEdit::returnPressed, this, &TFindBar::ReplaceRequested);

    IdColumnButton = NewToggle(QStringLiteral("I&D"), QStringLiteral("Search the ID column"), true);
    FromColumnButton = NewToggle(QStringLiteral("F&rom"), QStringLiteral("Search the Translate From column"), true);
    ToColumnButton = NewToggle(QStringLiteral("T&o"), QStringLiteral("Search the Translate To column"), true);
    FilterButton = NewToggle(QStringLiteral("Fi&lter"), QStringLiteral("Show only the rows that match"), false);
    OnlyEmptyButton = NewToggle(QStringLiteral("Only E&mpty"), QStringLiteral("Show only rows without translation"),
                                false);
    // Each of these changes what matches, so they share one signal; the filter toggle has its own.
    for (QToolButton* button : {MatchCaseButton, WholeWordsButton, RegexButton, IdColumnButton, FromColumnButton,
                                ToColumnButton})
        connect(button, &QToolButton::toggled, this, &TFindBar::SearchChanged);
    connect(FilterButton, &QToolButton::toggled, this, &TFindBar::FilterChanged);

    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    // A note may name a long ID: cut where even a row of its own is too
    // narrow, and whole in its tooltip.
    NoteLabel->setMinimumWidth(1);
    layout->addWidget(CountLabel);
    layout->addWidget(NoteLabel);

    GotoEdit = new QLineEdit(this);
    GotoEdit->setObjectName(QStringLiteral("GotoEdit"));
    GotoEdit->setPlaceholderText(QStringLiteral("Section/Name"));
    QWidget* gotoId = Labelled(QStringLiteral("Go to &ID:"), GotoEdit, this);
    gotoId->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred); // the room is the find field's
    layout->addWidget(gotoId);
    // Matches anywhere in the ID, whatever the case: typing "name" offers "Section/Name".
    FCompleter = new QCompleter(this);
    // The completer owns the model; SetGotoCompletions relies on it being a QStringListModel.
    FCompleter->setModel(new QStringListModel(FCompleter));
    FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    FCompleter->setFilterMode(Qt::MatchContains);
    GotoEdit->setCompleter(FCompleter);

    auto* close = new QToolButton(this);
    close->setText(QStringLiteral("×"));
    close->setToolTip(QStringLiteral("Close (Esc)"));
    close->setAutoRaise(true);
    layout->addWidget(close);
    connect(close, &QToolButton::clicked, this, &TFindBar::CloseRequested);

    connect(FindEdit, &QLineEdit::textChanged, this, &TFindBar::SearchChanged);
    // The ID is sent trimmed; a blank field still sends it, as an empty string.
    connect(GotoEdit, &QLineEdit::returnPressed, this, [this] { emit GotoRequested(GotoEdit->text().trimmed()); });

    // Only widgets that exist now are filtered; a control added later gets none of the key rules
    // below.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
    // A toggle that is on looks pressed.
    setStyleSheet(QStringLiteral("QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px 3px; }"
                                 "QToolButton:hover { border-color: palette(mid); }"
                                 "QToolButton:checked { background: palette(midlight); border-color: palette(dark);"
                                 " border-top-color: palette(shadow); }"));
}

// Runs for every child widget before it sees the event.
bool TFindBar::eventFilter(QObject* watched, QEvent* event)
{
    // The window's keys work from every control of the bar, the fields included.
    if (event->type() == QEvent::ShortcutOverride && IsEnabledActionKey(window(), static_cast<QKeyEvent*>(event))) {
        // Ignoring the override tells Qt the field does not want the key, so it goes to the
        // window's shortcut; returning true keeps the field from claiming it.
        event->ignore();
        return true;
    }
    // Alt with a letter that is no mnemonic types nothing into a field.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl with Alt is let through, as AltGr arrives that way on Windows and types characters.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)
            && !key->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The button joins the end of the bar's layout; autoRaise keeps it flat until hovered, and the
// style sheet makes it look pressed while checked.
QToolButton* TFindBar::NewToggle(const QString& caption, const QString& hint, bool checked)
{
    auto* button = new QToolButton(this);
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    button->setChecked(checked);
    button->setAutoRaise(true);
    layout()->addWidget(button);
    return button;
}

TFindOptions TFindBar::Options() const
{
    // The values go in TFindOptions's member order: text, match case, whole words, regex.
    return {FindEdit->text(), MatchCaseButton->isChecked(), WholeWordsButton->isChecked(), RegexButton->isChecked()};
}

int TFindBar::Columns() const
{
    // With ID and To on and From off the result is fcID | fcTo; with all off it is 0.
    return (IdColumnButton->isChecked() ? fcID : 0) | (FromColumnButton->isChecked() ? fcFrom : 0) |
           (ToColumnButton->isChecked() ? fcTo : 0);
}

void TFindBar::OpenFind()
{
    show();
    // Selecting the old text lets new typing replace it.
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void TFindBar::OpenGoto()
{
    show();
    GotoEdit->setFocus(Qt::ShortcutFocusReason);
    GotoEdit->selectAll();
}

void TFindBar::OpenReplace()
{
    show();
    ReplaceRow->show();
    // With the find field empty the user must first say what to find; with "colour" in it, focus
    // goes to the replace field.
    QLineEdit* field = FindEdit->text().isEmpty() ? FindEdit : ReplaceEdit;
    field->setFocus(Qt::ShortcutFocusReason);
    field->selectAll();
}

void TFindBar::SetGotoCompletions(const QStringList& ids)
{
    // The cast holds because the constructor set this model.
    static_cast<QStringListModel*>(FCompleter->model())->setStringList(ids);
}

void TFindBar::ShowPatternError(const QString& error)
{
    // An empty style sheet and tooltip return the field to its normal look.
    FindEdit->setStyleSheet(error.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
    FindEdit->setToolTip(error);
}

// With text "a": done false and count 120 shows "Counting… (120)"; done with place 3 and count 10
// shows "3 of 10 matches"; place 0 gives "10 matches"; count 0 gives red "No matches". An empty
// find field clears the label whatever the counts.
void TFindBar::ShowCount(int place, int count, bool done)
{
    if (FindEdit->text().isEmpty()) {
        CountLabel->clear();
    } else if (!done) {
        // Clears the red left by "No matches" or ShowTooCostly.
        CountLabel->setStyleSheet({});
        CountLabel->setText(QStringLiteral("Counting… (%1)").arg(count));
    } else if (count == 0) {
        CountLabel->setStyleSheet(QStringLiteral("color: red"));
        CountLabel->setText(QStringLiteral("No matches"));
    } else {
        CountLabel->setStyleSheet({});
        CountLabel->setText(place > 0 ? QStringLiteral("%1 of %2 matches").arg(place).arg(count)
                                      : QStringLiteral("%1 matches").arg(count));
    }
}

void TFindBar::ShowTooCostly()
{
    // Stays until ShowCount sets a new text and style.
    CountLabel->setStyleSheet(QStringLiteral("color: red"));
    CountLabel->setText(QStringLiteral("Pattern too costly"));
}

void TFindBar::ShowNote(const QString& note, bool error)
{
    // Red marks an error; an empty sheet restores the usual colour.
    NoteLabel->setStyleSheet(error ? QStringLiteral("color: red") : QString());
    NoteLabel->setText(note);
    NoteLabel->setToolTip(note);
}

// Keys come here when the focused child does not take them, as a line edit does not take Enter or
// Escape.
void TFindBar::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && FindEdit->hasFocus()) {
        // Shift+Enter searches backwards, plain Enter forwards.
        if (event->modifiers() & Qt::ShiftModifier)
            emit FindPreviousRequested();
        else
            emit FindNextRequested();
        return;
    }
    // Escape with any modifier held is passed on rather than closing the bar.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit CloseRequested();
        return;
    }
    // Other keys go on to the parent.
    QWidget::keyPressEvent(event);
}
