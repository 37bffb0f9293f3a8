/*
 * Shows the current row in each language file the loader holds, with the checks' verdict on each
 * text. ShowRow, SetChecks and SetHidden store their inputs and call Fill, as does the loader's
 * Changed signal, and Fill rebuilds the whole list from those fields. The loader's Start is called
 * whenever the dock becomes visible. The context menu edits FHidden itself, refills and reports
 * the new list through HiddenChanged; a double-click sends the item's full stored text through
 * CopyRequested.
 */
#include "ui/ULanguagesDock.h"

#include "check/UCheckLanguages.h"
#include "languages/ULanguageLoader.h"
#include "ui/UContextMenu.h"

#include <QHeaderView>
#include <QMenu>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace {

enum TColumn { LanguageColumn, TextColumn };

// Where an item's full text is kept; the column shows it on one line.
constexpr int TextRole = Qt::UserRole;

QIcon ProblemIcon(const QStyle* style, const std::vector<TCheckProblem>& problems)
{
    if (problems.empty())
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    // std::min keeps the lowest severity value, so the lowest value counts as the most severe;
    // that value picks one of the three icons by index.
    TCheckSeverity worst = TCheckSeverity::Note;
    for (const TCheckProblem& problem : problems)
        worst = std::min(worst, problem.Severity);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxWarning,
                                            QStyle::SP_MessageBoxInformation};
    return style->standardIcon(icons[int(worst)]);
}

QString ProblemLines(const std::vector<TCheckProblem>& problems)
{
    QStringList lines;
    for (const TCheckProblem& problem : problems)
        lines << CheckSeverityName(problem.Severity) + QStringLiteral(": ") + problem.Message;
    return lines.join(u'\n');
}

} // namespace

TLanguagesDock::TLanguagesDock(TLanguageLoader& languages, QWidget* parent)
    : QDockWidget(QStringLiteral("Other Languages"), parent), FLanguages(languages)
{
    setObjectName(QStringLiteral("dkLanguages"));
    lvLanguages = new QTreeWidget(this);
    lvLanguages->setObjectName(QStringLiteral("lvLanguages"));
    lvLanguages->setColumnCount(2);
    lvLanguages->setHeaderLabels({QStringLiteral("Language"), QStringLiteral("Text")});
    lvLanguages->setRootIsDecorated(false);
    lvLanguages->header()->setSectionResizeMode(LanguageColumn, QHeaderView::ResizeToContents);
    lvLanguages->header()->setStretchLastSection(true);
    lvLanguages->setContextMenuPolicy(Qt::CustomContextMenu);
    lvLanguages->setToolTip(QStringLiteral("Double-click a language to copy its text into the cell; "
                                           "right-click to choose the languages shown"));
    setWidget(lvLanguages);

    // Only rows with a real translation store their text under TextRole; placeholder rows have
    // none, so double-clicking them sends nothing.
    connect(lvLanguages, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString text = item->data(TextColumn, TextRole).toString();
        if (!text.isEmpty())
            emit CopyRequested(text);
    });
    connect(lvLanguages, &QWidget::customContextMenuRequested, this, &TLanguagesDock::ShowLanguageMenu);
    // The loader is the connection's context, so the lambda is dropped when the loader is
    // destroyed.
    connect(this, &QDockWidget::visibilityChanged, &languages, [&languages](bool visible) {
        if (visible)
            languages.Start();
    });
    connect(&languages, &TLanguageLoader::Changed, this, &TLanguagesDock::Fill);
}

void TLanguagesDock::ShowRow(const QString& section, const QString& name, const QString& reference,
                             const QString& translation)
{
    FSection = section;
    FName = name;
    FReference = reference;
    FTranslation = translation;
    Fill();
}

void TLanguagesDock::SetChecks(TDisabledRules disabled, const TVoteOptions& options)
{
    FDisabled = disabled;
    FOptions = options;
    Fill();
}

void TLanguagesDock::SetHidden(const QStringList& languages)
{
    FHidden = languages;
    Fill();
}

void TLanguagesDock::Fill()
{
    lvLanguages->clear();
    const TLanguageFolder& folder = FLanguages.Folder();
    const std::vector<TLanguageFile>& files = folder.Files();
    // Every language votes, this translation too (last), shown or not.
    QStringList texts = FSection.isEmpty() ? QStringList() : folder.Texts(FSection, FName);
    while (texts.size() < qsizetype(files.size()))
        texts << QString();
    texts << FTranslation;
    // The views point into texts, which must stay unchanged while the vote and RowProblems use
    // them.
    const std::vector<QStringView> views(texts.cbegin(), texts.cend());
    TRowVote vote;
    vote.Build(FReference, views, FDisabled, FOptions);
    for (int l = 0; l < int(files.size()); ++l) {
        const TLanguageFile& file = files[size_t(l)];
        // Hidden languages are left out only here, after the vote, so their texts still take part
        // in it.
        if (FHidden.contains(file.Language))
            continue;
        auto* item = new QTreeWidgetItem(lvLanguages);
        item->setText(LanguageColumn, file.DisplayName);
        item->setToolTip(LanguageColumn, file.Path);
        QString shown = texts[l];
        // A file that cannot be read wins over one still being read, which wins over an empty
        // text; only a real text gets checked.
        if (file.Problem) {
            shown = QStringLiteral("(cannot be read)");
            item->setToolTip(TextColumn, file.Problem->Message());
        } else if (!file.Table) {
            shown = QStringLiteral("(reading...)");
        } else if (shown.isEmpty()) {
            shown = QStringLiteral("(not translated)");
        } else {
            item->setData(TextColumn, TextRole, texts[l]);
            const std::vector<TCheckProblem> problems = RowProblems(vote, FReference, views, l, FDisabled);
            item->setIcon(LanguageColumn, ProblemIcon(style(), problems));
            item->setToolTip(TextColumn, problems.empty() ? texts[l] : texts[l] + QStringLiteral("\n\n") +
                                                                          ProblemLines(problems));
        }
        // Any placeholder is drawn in the disabled text colour, so it cannot be mistaken for a
        // translation.
        if (shown != texts[l])
            item->setForeground(TextColumn, palette().color(QPalette::Disabled, QPalette::Text));
        // Line breaks show as a return arrow so each text fits on one line; the tooltip and
        // TextRole keep the full text.
        item->setText(TextColumn, shown.replace(u'\n', u'\u21B5'));
    }
}

void TLanguagesDock::ShowLanguageMenu(const QPoint& at)
{
    auto* menu = new QMenu(this);
    menu->addSection(QStringLiteral("Languages shown"));
    for (const TLanguageFile& file : FLanguages.Folder().Files()) {
        QAction* item = menu->addAction(file.DisplayName + QStringLiteral(" (") + file.Language + u')');
        item->setCheckable(true);
        item->setChecked(!FHidden.contains(file.Language));
        // The language is captured by value, so the action keeps it whatever the file list later
        // holds.
        connect(item, &QAction::toggled, this, [this, language = file.Language](bool shown) {
            // Ticking removes every copy of the language; unticking adds it only once, so FHidden
            // holds no duplicates.
            if (shown)
                FHidden.removeAll(language);
            else if (!FHidden.contains(language))
                FHidden << language;
            Fill();
            emit HiddenChanged(FHidden);
        });
    }
    ShowContextMenu(menu, lvLanguages->viewport()->mapToGlobal(at));
}
