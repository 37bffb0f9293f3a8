/*
 * Builds the suggestions dock: a consistency note, a fixed set of suggestion items created once,
 * and a note label, stacked in a scroll area that only scrolls vertically. ShowSuggestions copies
 * at most SuggestionLimit suggestions and reuses the items by index, hiding the rest, so item i
 * always shows FSuggestions[i] and has Ctrl+(i+1). Double-clicks and note links only emit signals
 * carrying an index or a row; the panel changes no data itself. ShowConsistency keeps its rows so
 * that a clicked link's number maps back to a row.
 */
#include "ui/USuggestionsPanel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// How many rows the consistency note names before it only counts the rest.
constexpr size_t ListedRows = 5;

QString Html(QStringView text)
{
    // Escaping comes before the newline replacement, so the inserted <br> tags stay markup while
    // any tags in the text show literally.
    return text.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

const QString ChangedMark = QStringLiteral("<span style=\"background-color:#ffe08a; color:#000000\">");
const QString AddedMark = QStringLiteral("<span style=\"background-color:#c8ecc8; color:#000000\">");

QString Marked(const QString& mark, QStringView text)
{
    return mark + Html(text) + QStringLiteral("</span>");
}

// The text as HTML with each range set off as a word that differs.
QString MarkedHtml(const QString& text, const std::vector<TTextRange>& ranges)
{
    QString html;
    qsizetype at = 0;
    for (const TTextRange& range : ranges) {
        // The ranges must be ascending and must not overlap; each step copies the plain text since
        // the previous range's end. For "Open a file" with one range at Start 5, Length 6, this
        // gives "Open " plain, then "a file" marked, then an empty tail.
        html += Html(QStringView(text).mid(at, range.Start - at));
        html += Marked(ChangedMark, QStringView(text).mid(range.Start, range.Length));
        at = range.Start + range.Length;
    }
    return html + Html(QStringView(text).mid(at));
}

// The memory's source with the words that differ from the reference marked,
// followed by what the reference has instead, so that a word the source
// lacks shows too.
QString DifferenceHtml(const QString& reference, const QString& source)
{
    const TWordDiff diff = WordDiff(reference, source);
    // The Other ranges index the source and the Text ranges index the reference; each is used only
    // with its own string.
    QString html = MarkedHtml(source, diff.Other);
    // When the reference has nothing the source lacks, only the marked source shows, with no
    // arrow.
    if (diff.Text.empty())
        return html;
    QStringList instead;
    for (const TTextRange& range : diff.Text)
        instead << Marked(AddedMark, QStringView(reference).mid(range.Start, range.Length));
    // The reference's words follow an arrow, each marked and joined by an ellipsis.
    return html + QStringLiteral(" &rarr; ") + instead.join(QStringLiteral(" … "));
}

// "Deutsch.xml · Main/Open", with "+2 more" when other origins hold the same translation.
QString OriginText(const TSuggestion& suggestion)
{
    // Only the file name shows here; the full origin path goes into the tool tip.
    QString text = QFileInfo(suggestion.Origin).fileName();
    if (suggestion.Kind == TOriginKind::Tmx)
        text = QStringLiteral("TMX ") + text;
    if (!suggestion.Id.isEmpty())
        text += QStringLiteral(" · ") + suggestion.Id;
    // Only a positive count adds the suffix.
    if (suggestion.OtherOrigins > 0)
        text += QStringLiteral(" (+%1 more)").arg(suggestion.OtherOrigins);
    return text;
}

QLabel* NewLabel(QWidget* parent, Qt::TextFormat format = Qt::PlainText)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(format);
    label->setWordWrap(true);
    // With its width policy Ignored, a wrapped label takes the dock's width instead of widening
    // the dock to its longest line.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A label in the palette's muted text colour.
void Mute(QLabel* label)
{
    QPalette palette = label->palette();
    // The placeholder colour comes from the label's own palette, so muted text follows a palette
    // change.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
}

} // namespace

TSuggestionItem::TSuggestionItem(int number, QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Plain);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    // number is the item's 1-based position, the same number its Ctrl shortcut uses.
    setToolTip(QStringLiteral("Double-click or press Ctrl+%1 to put this translation into the cell").arg(number));

    KeyLabel = new QLabel(QStringLiteral("Ctrl+%1").arg(number), this);
    Mute(KeyLabel);
    ScoreLabel = new QLabel(this);
    ScoreLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QFont bold = ScoreLabel->font();
    bold.setBold(true);
    ScoreLabel->setFont(bold);
    TranslationLabel = NewLabel(this);
    SourceLabel = NewLabel(this, Qt::RichText);
    Mute(SourceLabel);
    OriginLabel = NewLabel(this);
    Mute(OriginLabel);
    QFont small = OriginLabel->font();
    // One smaller font, 0.9 of the origin label's point size, is shared by the key, source and
    // origin labels.
    small.setPointSizeF(small.pointSizeF() * 0.9);
    for (QLabel* label : {KeyLabel, SourceLabel, OriginLabel})
        label->setFont(small);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(2);
    layout->addWidget(ScoreLabel, 0, 0);
    layout->addWidget(TranslationLabel, 0, 1);
    layout->addWidget(KeyLabel, 1, 0, Qt::AlignTop);
    layout->addWidget(SourceLabel, 1, 1);
    layout->addWidget(OriginLabel, 2, 1);
    // Column 0 holds the score above the key, column 1 the texts; only column 1 takes spare width.
    layout->setColumnStretch(1, 1);
}

void TSuggestionItem::Show(const TSuggestion& suggestion, const QString& reference)
{
    ScoreLabel->setText(QStringLiteral("%1 %").arg(suggestion.Score));
    QPalette palette = ScoreLabel->palette();
    // An exact match, score 100, gets one colour and any lower score the other.
    palette.setColor(QPalette::WindowText, suggestion.Score == 100 ? QColor(0, 128, 60) : QColor(170, 100, 0));
    ScoreLabel->setPalette(palette);
    TranslationLabel->setText(suggestion.Translation);
    // For the same text the reference in the grid says it all.
    SourceLabel->setVisible(suggestion.Score < 100);
    // The difference is worked out only when the label shows.
    if (suggestion.Score < 100)
        SourceLabel->setText(DifferenceHtml(reference, suggestion.Source));
    OriginLabel->setText(OriginText(suggestion));
    // A Time of 0 or less adds no date line to the tool tip.
    OriginLabel->setToolTip(suggestion.Origin
                            + (suggestion.Time > 0 ? QStringLiteral("\n")
                                       + QLocale().toString(QDateTime::fromSecsSinceEpoch(suggestion.Time),
                                                            QLocale::ShortFormat)
                                                   : QString()));
}

void TSuggestionItem::mouseDoubleClickEvent(QMouseEvent* event)
{
    QFrame::mouseDoubleClickEvent(event);
    // Activated is emitted after the base handler, for a double-click with any button.
    emit Activated();
}

TSuggestionsPanel::TSuggestionsPanel(QWidget* parent) : QDockWidget(QStringLiteral("Suggestions"), parent)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);

    // content has no parent until setWidget hands it to the scroll area at the end.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    ConsistencyLabel = NewLabel(content, Qt::RichText);
    ConsistencyLabel->setObjectName(QStringLiteral("ConsistencyLabel"));
    ConsistencyLabel->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4d6; color: #000000; border: 1px solid #e0c070; padding: 4px; }"));
    ConsistencyLabel->hide();
    connect(ConsistencyLabel, &QLabel::linkActivated, this, [this](const QString& link) {
        // The link is the index ShowConsistency wrote into the href; the bounds check rejects any
        // index outside the rows kept by the last call.
        const qsizetype index = link.toLongLong();
        if (index >= 0 && index < qsizetype(FDifferent.size()))
            emit GotoRequested(FDifferent[size_t(index)].Row);
    });
    layout->addWidget(ConsistencyLabel);

    for (int i = 0; i < SuggestionLimit; ++i) {
        auto* item = new TSuggestionItem(i + 1, content);
        item->hide();
        // i is captured by value, so each item reports its own 0-based index.
        connect(item, &TSuggestionItem::Activated, this, [this, i] { emit InsertRequested(i); });
        FItems.push_back(item);
        layout->addWidget(item);
    }

    NoteLabel = NewLabel(content);
    NoteLabel->setObjectName(QStringLiteral("NoteLabel"));
    NoteLabel->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    Mute(NoteLabel);
    layout->addWidget(NoteLabel);
    layout->addStretch(1);

    auto* scroll = new QScrollArea(this);
    // A resizable widget with the horizontal bar off follows the dock's width, so labels wrap
    // instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    setWidget(scroll);
}

void TSuggestionsPanel::ShowSuggestions(const QString& reference, const std::vector<TSuggestion>& suggestions)
{
    // At most SuggestionLimit entries are kept: were the limit 5, eight suggestions would keep the
    // first five.
    FSuggestions.assign(suggestions.begin(),
                        suggestions.begin() + std::min<qsizetype>(qsizetype(suggestions.size()), SuggestionLimit));
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (i < FSuggestions.size())
            FItems[i]->Show(FSuggestions[i], reference);
        FItems[i]->setVisible(i < FSuggestions.size());
    }
    // The default text is set again on each call, so a note from ShowNote lasts only until the
    // next ShowSuggestions.
    NoteLabel->setText(QStringLiteral("No suggestions from the translation memory for this row."));
    NoteLabel->setVisible(FSuggestions.empty());
    emit CountChanged(Count());
}

void TSuggestionsPanel::ShowNote(const QString& note)
{
    // Clearing first hides every item and emits CountChanged(0); the given note then replaces the
    // default text, and an empty note hides the label.
    ShowSuggestions({}, {});
    NoteLabel->setText(note);
    NoteLabel->setVisible(!note.isEmpty());
}

void TSuggestionsPanel::ShowConsistency(const std::vector<TDifferentRow>& rows)
{
    FDifferent = rows;
    QString html = QStringLiteral("<b>Translated differently elsewhere in this file:</b>");
    // At most ListedRows rows get links: 8 rows list 5 and end with "… and 3 more".
    const size_t listed = std::min(rows.size(), ListedRows);
    for (size_t i = 0; i < listed; ++i)
        html += QStringLiteral("<br><a href=\"%1\">%2</a>: %3").arg(i).arg(Html(rows[i].Id), Html(rows[i].Translation));
    if (rows.size() > listed)
        html += QStringLiteral("<br>… and %1 more").arg(rows.size() - listed);
    ConsistencyLabel->setText(html);
    ConsistencyLabel->setVisible(!rows.empty());
}
