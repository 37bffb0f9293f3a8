#include "ui/URtfReader.h"

#include "ui/UHelpParagraphs.h"
#include "ui/URtfCodePages.h"
#include "ui/URtfLexer.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int MaxDepth = 200;       // real documents nest a few dozen groups at most
constexpr int MaxTabStops = 64;
constexpr int MaxColumns = 63; // as many cells as a word processor puts in a row
constexpr int MaxFallbackCount = 64;
constexpr int MaxTwips = 31680;     // 22 inches, the widest page word processors know
constexpr int MaxHalfPoints = 3276; // 1638 points
// Qt finds a character format among those of the document by a hash that
// ignores the font family, so formats differing only there are compared one by
// one; past this many families the default font stands in for further ones.
constexpr int MaxFontFamilies = 64;
constexpr int DefaultHalfPoints = 24;
constexpr double TwipsPerPixel = 15; // 1440 twips an inch at 96 pixels an inch
constexpr int PageTextTwips = 9360; // 6.5 inches, the text width of a default page

enum class TDestination { Text, Skip, FontTable, ColorTable };

struct TCharState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    bool Hidden = false;
    int Font = -1; // the document's default font
    int HalfPoints = DefaultHalfPoints;
    int Color = 0;
    int Highlight = 0;
    QTextCharFormat::VerticalAlignment VAlign = QTextCharFormat::AlignNormal;
    bool operator==(const TCharState&) const = default;
};

size_t qHash(const TCharState& s, size_t seed = 0)
{
    return qHashMulti(seed, s.Bold, s.Italic, s.Underline, s.Strike, s.Hidden, s.Font, s.HalfPoints, s.Color,
                      s.Highlight, int(s.VAlign));
}

struct TParaState {
    Qt::Alignment Align = Qt::AlignLeft;
    int Left = 0;
    int Right = 0;
    int First = 0;
    int Before = 0;
    int After = 0;
    QList<int> Tabs;
    bool InTable = false;
    bool operator==(const TParaState&) const = default;
};

size_t qHash(const TParaState& s, size_t seed = 0)
{
    return qHashMulti(seed, int(s.Align), s.Left, s.Right, s.First, s.Before, s.After, s.Tabs, s.InTable);
}

struct TGroup {
    TCharState Char;
    TParaState Para;
    TDestination Dest = TDestination::Text;
    int FallbackCount = 1;
};

struct TFont {
    QString Name;
    int Charset = -1; // none given: the document's code page applies
    int CodePage = 0; // an explicit "\cpg"; 0 when the character set decides
};

enum class TWord {
    Bold, Italic, Underline, UnderlineNone, Strike, Hidden, Font, FontSize, Color, Highlight,
    Super, Sub, NoSuperSub, Plain,
    Pard, AlignLeft, AlignRight, AlignCenter, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, TabStop,
    Par, Line, Tab, Cell, Row, RowDefaults, CellEdge, InTable, Unicode, FallbackCount,
    Mac, Pc, Pca, AnsiCodePage, DefaultFont,
    FontTable, ColorTable, Red, Green, Blue, FontCharset, FontCodePage,
};

const QHash<QString, TWord>& Words()
{
    static const QHash<QString, TWord> words = [] {
        QHash<QString, TWord> w{
            {"b", TWord::Bold}, {"i", TWord::Italic}, {"ul", TWord::Underline}, {"ulnone", TWord::UnderlineNone},
            {"strike", TWord::Strike}, {"striked", TWord::Strike}, {"v", TWord::Hidden}, {"f", TWord::Font},
            {"fs", TWord::FontSize}, {"cf", TWord::Color}, {"highlight", TWord::Highlight}, {"cb", TWord::Highlight},
            {"chcbpat", TWord::Highlight}, {"super", TWord::Super}, {"sub", TWord::Sub},
            {"nosupersub", TWord::NoSuperSub}, {"plain", TWord::Plain},
            {"pard", TWord::Pard}, {"ql", TWord::AlignLeft}, {"qr", TWord::AlignRight}, {"qc", TWord::AlignCenter},
            {"qj", TWord::AlignJustify}, {"qd", TWord::AlignJustify},
            {"li", TWord::LeftIndent}, {"lin", TWord::LeftIndent}, {"ri", TWord::RightIndent},
            {"rin", TWord::RightIndent}, {"fi", TWord::FirstIndent}, {"sb", TWord::SpaceBefore},
            {"sa", TWord::SpaceAfter}, {"tx", TWord::TabStop}, {"tb", TWord::TabStop},
            {"par", TWord::Par}, {"sect", TWord::Par}, {"page", TWord::Par},
            {"line", TWord::Line}, {"tab", TWord::Tab}, {"cell", TWord::Cell}, {"nestcell", TWord::Tab},
            {"row", TWord::Row}, {"trowd", TWord::RowDefaults}, {"cellx", TWord::CellEdge},
            {"intbl", TWord::InTable},
            {"u", TWord::Unicode}, {"uc", TWord::FallbackCount},
            {"mac", TWord::Mac}, {"pc", TWord::Pc}, {"pca", TWord::Pca}, {"ansicpg", TWord::AnsiCodePage},
            {"deff", TWord::DefaultFont},
            {"fonttbl", TWord::FontTable}, {"colortbl", TWord::ColorTable}, {"red", TWord::Red},
            {"green", TWord::Green}, {"blue", TWord::Blue}, {"fcharset", TWord::FontCharset},
            {"cpg", TWord::FontCodePage},
        };
        for (const char* underline : {"uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                                      "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
                                      "ulw", "ulwave"})
            w.insert(QString::fromLatin1(underline), TWord::Underline);
        return w;
    }();
    return words;
}

const QHash<QString, char16_t>& SpecialChars()
{
    static const QHash<QString, char16_t> chars{
        {"emdash", u'\u2014'}, {"endash", u'\u2013'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
        {"qmspace", u'\u2005'}, {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"zwj", u'\u200D'}, {"zwnj", u'\u200C'},
        {"zwbo", u'\u200B'}, {"zwnbo", u'\uFEFF'}, {"ltrmark", u'\u200E'}, {"rtlmark", u'\u200F'},
    };
    return chars;
}


// Destinations whose content is not part of the text.
const QSet<QString>& SkippedDestinations()
{
    static const QSet<QString> skipped{
        "stylesheet", "info", "pict", "fldinst", "header", "headerl", "headerr", "headerf", "footer",
        "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "objdata",
        "objclass", "objname", "nonshppict", "xe", "tc", "txe", "rxe", "bkmkstart", "bkmkend", "pn",
        "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl", "pgdsctbl",
        "xmlnstbl", "themedata", "colorschememapping", "datastore", "latentstyles", "mmathPr",
        "template", "private", "userprops", "docvar", "fldtype",
    };
    return skipped;
}

// What a control word means, from the tables above, found with one lookup and
// without copying the word.
struct TMeaning {
    bool Picture = false; // opens a picture's group
    bool Skipped = false; // starts a destination whose content is not text
    char16_t Special = 0; // stands for this character
    std::optional<TWord> Word;
};

// Keyed by std::u16string_view: its hash costs a fraction of Qt's seeded one
// for words this short, and every control word of the source is looked up.
using TMeanings = std::unordered_map<std::u16string_view, TMeaning>;

std::u16string_view KeyOf(QStringView word)
{
    return {word.utf16(), size_t(word.size())};
}

const TMeanings& Meanings()
{
    // The keys view the other tables' keys, which live as long as the program.
    static const TMeanings meanings = [] {
        TMeanings m;
        for (auto w = Words().cbegin(); w != Words().cend(); ++w)
            m[KeyOf(w.key())].Word = w.value();
        for (auto c = SpecialChars().cbegin(); c != SpecialChars().cend(); ++c)
            m[KeyOf(c.key())].Special = c.value();
        for (const QString& skipped : SkippedDestinations())
            m[KeyOf(skipped)].Skipped = true;
        for (const std::u16string_view picture : {u"pict", u"shppict", u"nonshppict", u"object"})
            m[picture].Picture = true;
        return m;
    }();
    return meanings;
}

}

class TRtfReader {
public:
    TRtfReader(QStringView source, TRtfSourceChars chars, QTextDocument& document)
        : FLexer(source), FChars(chars), FCursor(&document), FWriter(FCursor)
    {
    }

    // Reads on until the source is read up to the position.
    TRtfPieceReader::TResult Read(qsizetype until);

private:
    bool IsByteChar(QChar c) const;
    static bool CountsAsFallback(const TRtfToken& t);
    bool OpenGroup();
    void CloseGroup();
    void ControlWord(const TRtfToken& t);
    void CharWord(TWord word, const TRtfToken& t);
    void ParaWord(TWord word, const TRtfToken& t);
    void TableWord(TWord word, const TRtfToken& t);
    void ControlSymbol(char16_t c);
    void ControlChar(char16_t c);
    void TextRun(QStringView text);
    void Text(QStringView text);
    void FontTableText(QStringView text);
    void ColorTableText(QStringView text);
    void Paragraph();
    void PlaceText();
    void OpenRow();
    void EnterCell();
    void AppendColumns(int count);
    void EndCell();
    void EndRow();
    void SetColumnWidths();
    bool DropEmptyLastBlock();
    void FlushBytes();
    void FlushRun();
    void CommitFontName();
    void Finish(const TParaState& lastParagraph);
    int CodePage() const;
    const QTextCharFormat& CharFormat(const TCharState& state);
    QString FamilyOf(int font);
    static QTextBlockFormat BlockFormat(const TParaState& state);
    const QTextBlockFormat& ParagraphFormat();
    TGroup& Top() { return FGroups.back(); }

    TRtfLexer FLexer;
    TRtfSourceChars FChars;
    QTextCursor FCursor;
    TParagraphWriter FWriter;
    // The table rows go into: from a row's first text or "\cell" to its "\row",
    // and between rows, until text outside a table follows.
    QTextTable* FTable = nullptr;
    bool FRowPending = false; // "\trowd" came; the row starts with what follows
    bool FRowOpen = false;
    bool FCellOpen = false;
    int FColumn = 0;
    QList<int> FCellEdges; // right edges of the row's cells, in twips
    bool FPictureInParagraph = false;
    TCodePageDecoder FDecoder;
    std::vector<TGroup> FGroups;
    int FAnsiCodePage = 1252;
    int FDefaultFont = 0;
    std::map<int, TFont> FFonts;
    QHash<TCharState, QTextCharFormat> FFormats;
    QHash<TParaState, QTextBlockFormat> FBlockFormats;
    QSet<QString> FFamilies; // those the document's text uses
    TParaState FParagraphState; // FParagraphFormat is BlockFormat of it
    QTextBlockFormat FParagraphFormat = BlockFormat({});
    int FFontEntry = -1;
    QString FFontName;
    QList<std::optional<QColor>> FColors;
    int FRed = -1;
    int FGreen = -1;
    int FBlue = -1;
    QByteArray FBytes;
    QString FRun;
    TCharState FRunChar;
    std::optional<QTextCharFormat> FRunFormat; // CharFormat of FRunChar, once a flush needed it
    int FFallbackLeft = 0;
};

TRtfPieceReader::TResult TRtfReader::Read(qsizetype until)
{
    using TResult = TRtfPieceReader::TResult;
    for (;;) {
        if (FLexer.Position() >= until && !FLexer.AtEnd()) {
            FlushRun(); // what was read shows
            return TResult::More;
        }
        const TRtfToken t = FLexer.Next();
        if (t.Kind == TRtfToken::tkText) {
            TextRun(t.Word);
            continue;
        }
        if (t.Kind != TRtfToken::tkHexByte)
            FlushBytes();
        switch (t.Kind) {
        case TRtfToken::tkEnd:
            Finish(Top().Para); // truncated: show what was read
            return TResult::Done;
        case TRtfToken::tkGroupStart:
            if (!OpenGroup())
                return TResult::Failed;
            continue;
        case TRtfToken::tkGroupEnd:
            if (FGroups.size() == 1) {
                Finish(Top().Para); // whatever follows the document's group is not part of it
                return TResult::Done;
            }
            CloseGroup();
            continue;
        default:
            break;
        }
        if (FFallbackLeft > 0 && CountsAsFallback(t)) {
            --FFallbackLeft;
            continue;
        }
        switch (t.Kind) {
        case TRtfToken::tkControlWord: ControlWord(t); break;
        case TRtfToken::tkControlSymbol: ControlSymbol(t.Char); break;
        case TRtfToken::tkHexByte: FBytes.append(char(t.Char)); break;
        case TRtfToken::tkChar: ControlChar(t.Char); break;
        default: break;
        }
    }
}

bool TRtfReader::IsByteChar(QChar c) const
{
    return FChars == TRtfSourceChars::CodePageBytes && c.unicode() >= 0x80;
}

bool TRtfReader::CountsAsFallback(const TRtfToken& t)
{
    return t.Kind != TRtfToken::tkChar || (t.Char != u'\r' && t.Char != u'\n');
}

bool TRtfReader::OpenGroup()
{
    if (FGroups.size() >= MaxDepth)
        return false;
    FGroups.push_back(FGroups.empty() ? TGroup{} : Top());
    FFallbackLeft = 0;
    return true;
}

void TRtfReader::CloseGroup()
{
    if (Top().Dest == TDestination::FontTable)
        CommitFontName();
    FGroups.pop_back();
    FFallbackLeft = 0;
}

void TRtfReader::ControlWord(const TRtfToken& t)
{
    TGroup& group = Top();
    const auto found = Meanings().find(KeyOf(t.Word));
    if (found == Meanings().cend())
        return; // unknown words are ignored, as the format asks
    const TMeaning& meaning = found->second;
    // A picture's group opened in the text ("{\pict" or "{\*\shppict"), not one inside another picture.
    if (meaning.Picture && FGroups.size() > 1 && FGroups[FGroups.size() - 2].Dest == TDestination::Text)
        FPictureInParagraph = true;
    if (group.Dest == TDestination::Skip)
        return;
    if (meaning.Skipped) {
        group.Dest = TDestination::Skip;
        return;
    }
    if (meaning.Special) {
        Text(QStringView(&meaning.Special, 1));
        return;
    }
    if (!meaning.Word)
        return;
    const TWord word = *meaning.Word;
    switch (word) {
    case TWord::Unicode:
        if (t.HasParam && t.Param >= -32768 && t.Param <= 65535) {
            const char16_t c = char16_t(t.Param < 0 ? t.Param + 65536 : t.Param);
            Text(QStringView(&c, 1));
        }
        FFallbackLeft = group.FallbackCount;
        return;
    case TWord::FallbackCount:
        group.FallbackCount = std::clamp(t.HasParam ? t.Param : 1, 0, MaxFallbackCount);
        return;
    case TWord::Mac: FAnsiCodePage = 10000; return;
    case TWord::Pc: FAnsiCodePage = 437; return;
    case TWord::Pca: FAnsiCodePage = 850; return;
    case TWord::AnsiCodePage:
        if (t.HasParam && t.Param > 0)
            FAnsiCodePage = t.Param;
        return;
    case TWord::DefaultFont: FDefaultFont = t.Param; return;
    case TWord::FontTable: group.Dest = TDestination::FontTable; return;
    case TWord::ColorTable: group.Dest = TDestination::ColorTable; return;
    default: break;
    }
    if (group.Dest == TDestination::FontTable || group.Dest == TDestination::ColorTable)
        TableWord(word, t);
    else if (word <= TWord::Plain) // the character properties come first in TWord
        CharWord(word, t);
    else
        ParaWord(word, t);
}

void TRtfReader::CharWord(TWord word, const TRtfToken& t)
{
    TCharState& c = Top().Char;
    const bool on = !t.HasParam || t.Param != 0;
    switch (word) {
    case TWord::Bold: c.Bold = on; break;
    case TWord::Italic: c.Italic = on; break;
    case TWord::Underline: c.Underline = on; break;
    case TWord::UnderlineNone: c.Underline = false; break;
    case TWord::Strike: c.Strike = on; break;
    case TWord::Hidden: c.Hidden = on; break;
    case TWord::Font: c.Font = t.Param; break;
    case TWord::FontSize:
        c.HalfPoints = t.HasParam && t.Param > 0 ? std::clamp(t.Param, 1, MaxHalfPoints) : DefaultHalfPoints;
        break;
    case TWord::Color: c.Color = t.Param; break;
    case TWord::Highlight: c.Highlight = t.Param; break;
    case TWord::Super: c.VAlign = QTextCharFormat::AlignSuperScript; break;
    case TWord::Sub: c.VAlign = QTextCharFormat::AlignSubScript; break;
    case TWord::NoSuperSub: c.VAlign = QTextCharFormat::AlignNormal; break;
    case TWord::Plain: c = TCharState{}; break;
    default: break;
    }
}

void TRtfReader::ParaWord(TWord word, const TRtfToken& t)
{
    TParaState& p = Top().Para;
    const int twips = std::clamp(t.Param, -MaxTwips, MaxTwips);
    switch (word) {
    case TWord::Pard: p = TParaState{}; break;
    case TWord::AlignLeft: p.Align = Qt::AlignLeft; break;
    case TWord::AlignRight: p.Align = Qt::AlignRight; break;
    case TWord::AlignCenter: p.Align = Qt::AlignHCenter; break;
    case TWord::AlignJustify: p.Align = Qt::AlignJustify; break;
    case TWord::LeftIndent: p.Left = twips; break;
    case TWord::RightIndent: p.Right = twips; break;
    case TWord::FirstIndent: p.First = twips; break;
    case TWord::SpaceBefore: p.Before = std::max(twips, 0); break;
    case TWord::SpaceAfter: p.After = std::max(twips, 0); break;
    case TWord::TabStop:
        if (p.Tabs.size() < MaxTabStops && twips > 0)
            p.Tabs.append(twips);
        break;
    case TWord::Par: Paragraph(); break;
    case TWord::Line: Text(u"\u2028"); break;
    case TWord::Tab: Text(u"\t"); break;
    case TWord::Cell:
        if (Top().Dest == TDestination::Text)
            EndCell();
        break;
    case TWord::Row:
        if (Top().Dest == TDestination::Text)
            EndRow();
        break;
    case TWord::RowDefaults:
        FRowPending = !FRowOpen;
        FCellEdges.clear();
        break;
    case TWord::CellEdge:
        if (FCellEdges.size() < MaxColumns)
            FCellEdges.append(std::max(twips, 0));
        break;
    case TWord::InTable: p.InTable = true; break;
    default: break;
    }
}

void TRtfReader::TableWord(TWord word, const TRtfToken& t)
{
    const int component = std::clamp(t.Param, 0, 255);
    switch (word) {
    case TWord::Font:
        CommitFontName();
        FFontEntry = t.Param;
        FFonts[FFontEntry] = TFont{};
        break;
    case TWord::FontCharset:
        if (FFonts.count(FFontEntry))
            FFonts[FFontEntry].Charset = t.Param;
        break;
    case TWord::FontCodePage:
        if (FFonts.count(FFontEntry))
            FFonts[FFontEntry].CodePage = t.Param;
        break;
    case TWord::Red: FRed = component; break;
    case TWord::Green: FGreen = component; break;
    case TWord::Blue: FBlue = component; break;
    default: break;
    }
}

void TRtfReader::ControlSymbol(char16_t c)
{
    switch (c) {
    case u'*': Top().Dest = TDestination::Skip; break; // every "\*" destination is skipped
    case u'~': Text(u"\u00A0"); break;
    case u'-': Text(u"\u00AD"); break;
    case u'_': Text(u"\u2011"); break;
    case u'{':
    case u'}':
    case u'\\': Text(QStringView(&c, 1)); break;
    case u'\t': Text(u"\t"); break;
    case u'\r':
    case u'\n':
        if (Top().Dest == TDestination::Text)
            Paragraph();
        break;
    default: break;
    }
}

void TRtfReader::ControlChar(char16_t c)
{
    // Line ends in the source only lay out the source; other control characters are junk.
    if (c == u'\t')
        Text(u"\t");
}

// As if each character came alone: code-page bytes wait to be decoded
// together, and a "\u" fallback skips characters one by one.
void TRtfReader::TextRun(QStringView text)
{
    while (!text.isEmpty()) {
        const bool bytes = IsByteChar(text.front());
        qsizetype length = 1;
        while (length < text.size() && IsByteChar(text[length]) == bytes)
            ++length;
        QStringView piece = text.first(length);
        text = text.sliced(length);
        if (!bytes)
            FlushBytes();
        const qsizetype skipped = std::min<qsizetype>(FFallbackLeft, piece.size());
        FFallbackLeft -= int(skipped);
        piece = piece.sliced(skipped);
        if (piece.isEmpty())
            continue;
        if (!bytes)
            Text(piece);
        else
            for (const QChar c : piece)
                FBytes.append(char(c.unicode()));
    }
}

void TRtfReader::Text(QStringView text)
{
    switch (Top().Dest) {
    case TDestination::Text:
        if (Top().Char.Hidden)
            return;
        PlaceText();
        if (!(Top().Char == FRunChar)) {
            FlushRun();
            FRunChar = Top().Char;
            FRunFormat.reset();
        }
        FRun += text;
        break;
    case TDestination::FontTable: FontTableText(text); break;
    case TDestination::ColorTable: ColorTableText(text); break;
    case TDestination::Skip: break;
    }
}

void TRtfReader::FontTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c == u';')
            CommitFontName();
        else
            FFontName += c;
    }
}

void TRtfReader::ColorTableText(QStringView text)
{
    for (const QChar c : text) {
        if (c != u';')
            continue;
        // An entry without components is the automatic colour, the text's default.
        if (FRed < 0 && FGreen < 0 && FBlue < 0)
            FColors.append(std::nullopt);
        else
            FColors.append(QColor(std::max(FRed, 0), std::max(FGreen, 0), std::max(FBlue, 0)));
        FRed = FGreen = FBlue = -1;
    }
}

void TRtfReader::Paragraph()
{
    PlaceText();
    FlushRun();
    // A paragraph that held only a picture, which is not shown, leaves no empty line.
    const bool onlyPicture = FPictureInParagraph && FCursor.block().length() == 1;
    FPictureInParagraph = false;
    if (!onlyPicture)
        FWriter.EndParagraph(ParagraphFormat(), CharFormat(Top().Char));
}

// Text, paragraphs and cells of a table row go into its cells.
void TRtfReader::PlaceText()
{
    if (!FRowOpen) {
        if (!FRowPending && !Top().Para.InTable) {
            FTable = nullptr; // the next row makes a new table
            return;
        }
        OpenRow();
    }
    if (!FCellOpen)
        EnterCell();
}

void TRtfReader::OpenRow()
{
    FlushRun();
    if (FTable) {
        FTable->appendRows(1);
    } else {
        // The paragraph mark before the table is where the table starts: no empty line before it.
        DropEmptyLastBlock();
        QTextTableFormat format;
        format.setCellPadding(2);
        format.setBorderCollapse(true);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(Qt::gray));
        FTable = FCursor.insertTable(1, 1, format);
    }
    FRowOpen = true;
    FRowPending = false;
    FCellOpen = false;
    FColumn = 0;
}

void TRtfReader::EnterCell()
{
    FlushRun();
    if (FColumn >= FTable->columns())
        AppendColumns(FColumn + 1 - FTable->columns());
    FCursor = FTable->cellAt(FTable->rows() - 1, FColumn).lastCursorPosition();
    FCellOpen = true;
}

// Qt gives a column it adds the width of the one before, reading and writing
// past the list of widths when that is shorter than the row, as when the first
// row had fewer cell edges than cells; such columns size themselves instead.
void TRtfReader::AppendColumns(int count)
{
    QTextTableFormat format = FTable->format();
    QList<QTextLength> widths = format.columnWidthConstraints();
    if (!widths.isEmpty() && widths.size() < FTable->columns()) {
        widths.resize(FTable->columns());
        format.setColumnWidthConstraints(widths);
        FTable->setFormat(format);
    }
    FTable->appendColumns(count);
}

void TRtfReader::EndCell()
{
    PlaceText();
    FlushRun();
    // A cell's last paragraph mark only ends the cell.
    if (!DropEmptyLastBlock())
        FWriter.FormatParagraph(ParagraphFormat());
    FPictureInParagraph = false;
    FCellOpen = false;
    FColumn = std::min(FColumn + 1, MaxColumns - 1); // cells past the last column add to it
}

void TRtfReader::EndRow()
{
    if (!FRowOpen)
        return;
    FlushRun();
    FRowOpen = false;
    FCellOpen = false;
    if (FTable->rows() == 1)
        SetColumnWidths();
    FCursor.setPosition(FTable->lastPosition() + 1); // the block after the table
}

// The first row's cell edges, which may come before or after its cells, size
// the columns. The window stands for the page: a table as wide as the page's
// text fills the window, and none is wider.
void TRtfReader::SetColumnWidths()
{
    const int total = FCellEdges.isEmpty() ? 0 : *std::max_element(FCellEdges.cbegin(), FCellEdges.cend());
    if (total == 0)
        return;
    QList<QTextLength> widths;
    int left = 0;
    for (const int edge : std::as_const(FCellEdges)) {
        widths.append(QTextLength(QTextLength::PercentageLength, 100.0 * std::max(edge - left, 0) / total));
        left = std::max(edge, left);
    }
    QTextTableFormat format = FTable->format();
    format.setColumnWidthConstraints(widths);
    format.setWidth(QTextLength(QTextLength::PercentageLength, std::min(100.0, 100.0 * total / PageTextTwips)));
    FTable->setFormat(format);
}

// Removes the cursor's block when it is empty and follows a paragraph of the same frame.
bool TRtfReader::DropEmptyLastBlock()
{
    if (FCursor.block().length() != 1 || FCursor.position() == 0
        || FCursor.document()->characterAt(FCursor.position() - 1) != QChar::ParagraphSeparator)
        return false;
    FCursor.deletePreviousChar();
    return true;
}

void TRtfReader::FlushBytes()
{
    if (FBytes.isEmpty())
        return;
    const QString text = FDecoder.Decode(CodePage(), FBytes);
    FBytes.clear();
    Text(text);
}

void TRtfReader::FlushRun()
{
    if (FRun.isEmpty())
        return;
    if (!FRunFormat)
        FRunFormat = CharFormat(FRunChar);
    FWriter.InsertText(FRun, *FRunFormat, ParagraphFormat());
    FRun.resize(0); // keeps the capacity for the next run
}

void TRtfReader::CommitFontName()
{
    if (FFonts.count(FFontEntry) && !FFontName.trimmed().isEmpty())
        FFonts[FFontEntry].Name = FFontName.trimmed();
    FFontName.clear();
}

void TRtfReader::Finish(const TParaState& lastParagraph)
{
    FlushBytes();
    FlushRun();
    EndRow();
    FWriter.FormatParagraph(BlockFormat(lastParagraph));
    // Word processors end every paragraph, the last one too; no empty line follows it.
    DropEmptyLastBlock();
}

int TRtfReader::CodePage() const
{
    const TGroup& group = FGroups.back();
    int font = group.Char.Font < 0 ? FDefaultFont : group.Char.Font;
    if (group.Dest == TDestination::FontTable)
        font = FFontEntry;
    const auto found = FFonts.find(font);
    if (found == FFonts.end())
        return FAnsiCodePage;
    if (found->second.CodePage > 0)
        return found->second.CodePage;
    return CodePageOfCharset(found->second.Charset, FAnsiCodePage);
}

// Built once for each state; the font and colour tables are complete by the time text uses them.
const QTextCharFormat& TRtfReader::CharFormat(const TCharState& state)
{
    if (FRunFormat && state == FRunChar)
        return *FRunFormat;
    if (const auto found = FFormats.constFind(state); found != FFormats.cend())
        return *found;
    QTextCharFormat format;
    if (const QString family = FamilyOf(state.Font < 0 ? FDefaultFont : state.Font); !family.isEmpty())
        format.setFontFamilies({family});
    format.setFontPointSize(state.HalfPoints / 2.0);
    if (state.Bold)
        format.setFontWeight(QFont::Bold);
    format.setFontItalic(state.Italic);
    format.setFontUnderline(state.Underline);
    format.setFontStrikeOut(state.Strike);
    format.setVerticalAlignment(state.VAlign);
    if (state.Color > 0 && state.Color < FColors.size() && FColors[state.Color])
        format.setForeground(*FColors[state.Color]);
    if (state.Highlight > 0 && state.Highlight < FColors.size() && FColors[state.Highlight])
        format.setBackground(*FColors[state.Highlight]);
    return *FFormats.insert(state, format);
}

// Empty for the document's default font.
QString TRtfReader::FamilyOf(int font)
{
    const auto found = FFonts.find(font);
    // Symbol fonts' glyphs were mapped to their Unicode characters already.
    if (found == FFonts.end() || found->second.Name.isEmpty() || found->second.Charset == 2)
        return {};
    const QString& family = found->second.Name;
    if (!FFamilies.contains(family)) {
        if (FFamilies.size() >= MaxFontFamilies)
            return {};
        FFamilies.insert(family);
    }
    return family;
}

// The format of the paragraph being read; documents alternate between a few
// paragraph states, so each state's format is built once.
const QTextBlockFormat& TRtfReader::ParagraphFormat()
{
    if (!(Top().Para == FParagraphState)) {
        FParagraphState = Top().Para;
        auto found = FBlockFormats.constFind(FParagraphState);
        if (found == FBlockFormats.cend())
            found = FBlockFormats.insert(FParagraphState, BlockFormat(FParagraphState));
        FParagraphFormat = *found;
    }
    return FParagraphFormat;
}

QTextBlockFormat TRtfReader::BlockFormat(const TParaState& state)
{
    QTextBlockFormat format;
    format.setAlignment(state.Align);
    format.setLeftMargin(state.Left / TwipsPerPixel);
    format.setRightMargin(state.Right / TwipsPerPixel);
    format.setTextIndent(state.First / TwipsPerPixel);
    format.setTopMargin(state.Before / TwipsPerPixel);
    format.setBottomMargin(state.After / TwipsPerPixel);
    QList<QTextOption::Tab> tabs;
    for (const int twips : state.Tabs)
        tabs.append(QTextOption::Tab(twips / TwipsPerPixel, QTextOption::LeftTab));
    // A hanging indent, as list items have, is where the text after the bullet's tab starts.
    if (state.First < 0 && state.Left > 0 && tabs.isEmpty())
        tabs.append(QTextOption::Tab(state.Left / TwipsPerPixel, QTextOption::LeftTab));
    format.setTabPositions(tabs);
    return format;
}

bool IsRtf(QStringView text)
{
    return text.startsWith(u"{\\rtf");
}

TRtfPieceReader::TRtfPieceReader(QStringView source, TRtfSourceChars chars, QTextDocument& document)
    : FDocument(document), FReader(std::make_unique<TRtfReader>(source, chars, document))
{
}

TRtfPieceReader::~TRtfPieceReader() = default;

TRtfPieceReader::TResult TRtfPieceReader::Read(qsizetype chars)
{
    FRead += chars;
    // One edit block: the document lays the piece out once, not after every insertion.
    QTextCursor block(&FDocument);
    block.beginEditBlock();
    const TResult result = FReader->Read(FRead);
    block.endEditBlock();
    return result;
}

bool ReadRtf(QStringView source, TRtfSourceChars chars, QTextDocument& document)
{
    if (!IsRtf(source))
        return false;
    // Reading is no edit to undo; Qt would record every insertion.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    const bool done = TRtfPieceReader(source, chars, document).Read(source.size()) == TRtfPieceReader::TResult::Done;
    document.setUndoRedoEnabled(undo);
    return done;
}
