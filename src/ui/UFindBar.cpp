#include "ui/UFindBar.h"

#include "find/USearchTables.h"

#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>
#include <QToolButton>

TFindBar::TFindBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FindBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);

    auto* findLabel = new QLabel(QStringLiteral("Find:"), this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindEdit->setClearButtonEnabled(true);
    FindEdit->setMinimumWidth(160);
    findLabel->setBuddy(FindEdit);
    layout->addWidget(findLabel);
    layout->addWidget(FindEdit, 1);

    // Mnemonics stay clear of the menu bar's (F, E, G, T).
    MatchCaseButton = NewToggle(QStringLiteral("Match &case"), QStringLiteral("Letter case must match"), false);
    WholeWordsButton = NewToggle(QStringLiteral("&Whole words"), QStringLiteral("Only whole words match"), false);
    RegexButton = NewToggle(QStringLiteral("Regular e&xpression"), QStringLiteral("The text is a regular expression"),
                            false);
    IdColumnButton = NewToggle(QStringLiteral("I&D"), QStringLiteral("Search the ID column"), true);
    FromColumnButton = NewToggle(QStringLiteral("F&rom"), QStringLiteral("Search the Translate From column"), true);
    ToColumnButton = NewToggle(QStringLiteral("T&o"), QStringLiteral("Search the Translate To column"), true);
    FilterButton = NewToggle(QStringLiteral("Fi&lter"), QStringLiteral("Show only the rows that match"), false);
    OnlyEmptyButton = NewToggle(QStringLiteral("Only E&mpty"), QStringLiteral("Show only rows without translation"),
                                false);
    for (QToolButton* button : {MatchCaseButton, WholeWordsButton, RegexButton, IdColumnButton, FromColumnButton,
                                ToColumnButton})
        connect(button, &QToolButton::toggled, this, &TFindBar::SearchChanged);
    connect(FilterButton, &QToolButton::toggled, this, &TFindBar::FilterChanged);

    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    NoteLabel = new QLabel(this);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    layout->addWidget(CountLabel);
    layout->addWidget(NoteLabel);

    auto* gotoLabel = new QLabel(QStringLiteral("Go to ID:"), this);
    GotoEdit = new QLineEdit(this);
    GotoEdit->setObjectName(QStringLiteral("GotoEdit"));
    GotoEdit->setPlaceholderText(QStringLiteral("Section/Name"));
    GotoEdit->setMinimumWidth(120);
    gotoLabel->setBuddy(GotoEdit);
    layout->addWidget(gotoLabel);
    layout->addWidget(GotoEdit);
    FCompleter = new QCompleter(this);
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
    connect(GotoEdit, &QLineEdit::returnPressed, this, [this] { emit GotoRequested(GotoEdit->text().trimmed()); });
}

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
    return {FindEdit->text(), MatchCaseButton->isChecked(), WholeWordsButton->isChecked(), RegexButton->isChecked()};
}

int TFindBar::Columns() const
{
    return (IdColumnButton->isChecked() ? fcID : 0) | (FromColumnButton->isChecked() ? fcFrom : 0) |
           (ToColumnButton->isChecked() ? fcTo : 0);
}

void TFindBar::OpenFind()
{
    show();
    FindEdit->setFocus(Qt::ShortcutFocusReason);
    FindEdit->selectAll();
}

void TFindBar::OpenGoto()
{
    show();
    GotoEdit->setFocus(Qt::ShortcutFocusReason);
    GotoEdit->selectAll();
}

void TFindBar::SetGotoCompletions(const QStringList& ids)
{
    static_cast<QStringListModel*>(FCompleter->model())->setStringList(ids);
}

void TFindBar::ShowPatternError(const QString& error)
{
    FindEdit->setStyleSheet(error.isEmpty() ? QString() : QStringLiteral("QLineEdit { background: #ffd0d0; }"));
    FindEdit->setToolTip(error);
}

void TFindBar::ShowCount(int place, int count, bool done)
{
    if (FindEdit->text().isEmpty()) {
        CountLabel->clear();
    } else if (!done) {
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

void TFindBar::ShowNote(const QString& note, bool error)
{
    NoteLabel->setStyleSheet(error ? QStringLiteral("color: red") : QString());
    NoteLabel->setText(note);
}

void TFindBar::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && FindEdit->hasFocus()) {
        if (event->modifiers() & Qt::ShiftModifier)
            emit FindPreviousRequested();
        else
            emit FindNextRequested();
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        emit CloseRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}
