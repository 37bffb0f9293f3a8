// Reading XLIFF 1.2 and 2.0 documents with expat.
#include "exchange/UXliffFile.h"

#include "data/UEntityGuard.h"
#include "data/ULingridError.h"
#include "data/URegularFile.h"
#include "data/UExpatGuard.h"
#include "exchange/UXmlEncoding.h"

#include <expat.h>
#include <memory>
#include <string>
#include <string_view>

namespace {

// Unknown until the document element has been read.
enum class TVersion { Unknown, V1, V2 };

constexpr std::string_view Namespace1 = "urn:oasis:names:tc:xliff:document:1.";
constexpr std::string_view Namespace2 = "urn:oasis:names:tc:xliff:document:2.0";

// An element's name as expat gives it with namespaces: "uri|local".
struct TName {
    // A name without '|' has no namespace: Uri is empty and Local is the whole name.
    explicit TName(const XML_Char* name)
    {
        const std::string_view full(name);
        const size_t bar = full.rfind('|');
        Uri = bar == std::string_view::npos ? std::string_view() : full.substr(0, bar);
        Local = bar == std::string_view::npos ? full : full.substr(bar + 1);
    }
    std::string_view Uri;
    std::string_view Local;
};

// Only attributes without a namespace match, so a prefixed attribute with the same local name is
// skipped. Returns null when none matches.
const XML_Char* Attribute(const XML_Char** atts, std::string_view name)
{
    for (const XML_Char** a = atts; *a; a += 2)
        if (TName(a[0]).Local == name && TName(a[0]).Uri.empty())
            return a[1];
    return nullptr;
}

// Only an absent attribute yields fallback; a present but empty value yields an empty view.
std::string_view AttributeOr(const XML_Char** atts, std::string_view name, std::string_view fallback)
{
    const XML_Char* value = Attribute(atts, name);
    return value ? std::string_view(value) : fallback;
}

QString Text(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
}

// A source or target as it is read: its text, and whether it held a code
// that has no text to stand for it.
struct TCollected {
    std::string Text;
    bool HasCode = false;
    void Clear()
    {
        Text.clear();
        HasCode = false;
    }
    // HasCode stays set once any appended part held a code without text.
    void Append(const TCollected& other)
    {
        Text += other.Text;
        HasCode = HasCode || other.HasCode;
    }
};

class TXliffReader {
public:
    // A failed allocation leaves FParser null. Read checks it before any use, and the destructor
    // frees only a non-null parser.
    explicit TXliffReader(const QString& name) : FName(name), FParser(XML_ParserCreateNS(nullptr, '|')) {}
    ~TXliffReader()
    {
        if (FParser)
            XML_ParserFree(FParser);
    }
    // Copies are deleted because the raw parser is owned here and carries this as its user data.
    TXliffReader(const TXliffReader&) = delete;
    TXliffReader& operator=(const TXliffReader&) = delete;

    TImportedFile Read(const QByteArray& bytes);

private:
    void Setup();
    // Each callback's work runs through FStop. A Stop call records a reason that Read reports when
    // the parse ends aborted.
    template <typename F>
    void Guarded(F&& work)
    {
        FStop.Guarded(std::forward<F>(work));
    }
    void Stop(const QString& reason) { FStop.Stop(reason); }

    void OnStart(const XML_Char* name, const XML_Char** atts);
    void OnEnd();
    void OnText(const XML_Char* s, int len);
    void OnRoot(const TName& name, const XML_Char** atts);
    void OnStart1(std::string_view local, const XML_Char** atts);
    void OnStart2(std::string_view local, const XML_Char** atts);
    void OnInline(const TName& name, const XML_Char** atts);
    bool IsXliffName(const TName& name) const;
    void BeginUnit(QString id);
    void BeginPart(bool ignorable);
    void EndPart();
    void EndUnit();
    void AddLanguage(const XML_Char* language);

    QString FName;
    XML_Parser FParser;
    // FStop is declared after FParser, so it is built with the parser already created; FEntities
    // at the end relies on both in the same way.
    TParserStop FStop{FParser};
    // Set only when the version attribute names an unsupported version; Read checks it before
    // other errors.
    QString FOtherVersion; // the version of an XLIFF document that cannot be read

    TVersion FVersion = TVersion::Unknown;
    int FDepth = 0;
    TImportedFile FFile;

    // The unit being read: its depth, or 0 outside one.
    int FUnitDepth = 0;
    TImportedUnit FUnit;
    // A skipped unit still tracks depth but is never added to FFile.
    bool FSkipUnit = false; // a gettext header
    TCollected FSource, FTarget;
    // The segment or ignorable being read (the trans-unit itself in 1.2).
    bool FInPart = false;
    bool FPartIgnorable = false;
    // Separates an absent target from an empty one, which EndPart needs for ignorables.
    bool FPartHasTarget = false;
    TCollected FPartSource, FPartTarget;
    // The source or target whose text is being collected, and its depth.
    TCollected* FCollecting = nullptr;
    int FCollectingDepth = 0;
    // While set, nested elements and text are ignored until the element at this depth closes.
    int FCodeDepth = 0; // depth of the code whose content is left out, or 0

    // A 1.2 group of plural forms, read as one unit: its depth, or 0.
    int FPluralDepth = 0;
    bool FPluralHasForm = false;
    TImportedUnit FPlural;

    TEntityGuard FEntities{FParser, FStop};
};

// In 2.0 only the 2.0 namespace counts. In 1.x a missing namespace also counts, so 1.x documents
// without a namespace are read.
bool TXliffReader::IsXliffName(const TName& name) const
{
    if (FVersion == TVersion::V2)
        return name.Uri == Namespace2;
    return name.Uri.empty() || name.Uri.starts_with(Namespace1);
}

// Trims the value, and ignores null, blank and repeated languages, keeping first-seen order.
void TXliffReader::AddLanguage(const XML_Char* language)
{
    const QString text = language ? QString::fromUtf8(language).trimmed() : QString();
    if (!text.isEmpty() && !FFile.TargetLanguages.contains(text))
        FFile.TargetLanguages << text;
}

// The version attribute decides first, and only without one (or with an empty one) does the
// namespace decide. For example version="3.0" stores "3.0" in FOtherVersion and stops. The
// element's namespace is not checked.
void TXliffReader::OnRoot(const TName& name, const XML_Char** atts)
{
    if (name.Local != "xliff")
        return Stop(QStringLiteral("the document element is <%1>, not <xliff>").arg(Text(name.Local)));
    const std::string_view version = AttributeOr(atts, "version", {});
    if (version == "1.0" || version == "1.1" || version == "1.2")
        FVersion = TVersion::V1;
    else if (version == "2.0" || version == "2.1")
        FVersion = TVersion::V2;
    else if (version.empty())
        FVersion = name.Uri == Namespace2 ? TVersion::V2 : TVersion::V1;
    else {
        FOtherVersion = Text(version);
        return Stop(FOtherVersion);
    }
    if (FVersion == TVersion::V2)
        AddLanguage(Attribute(atts, "trgLang"));
}

// Resets all per-unit state, so nothing from the previous unit leaks into this one.
void TXliffReader::BeginUnit(QString id)
{
    FUnitDepth = FDepth;
    FUnit = TImportedUnit();
    FUnit.Id = std::move(id);
    FSkipUnit = false;
    FSource.Clear();
    FTarget.Clear();
}

void TXliffReader::OnStart1(std::string_view local, const XML_Char** atts)
{
    if (FUnitDepth == 0) {
        if (local == "file") {
            AddLanguage(Attribute(atts, "target-language"));
        } else if (local == "group" && FPluralDepth == 0 &&
                   AttributeOr(atts, "restype", {}) == "x-gettext-plurals") {
            FPluralDepth = FDepth;
            FPluralHasForm = false;
            FPlural = TImportedUnit();
            FPlural.Id = Text(AttributeOr(atts, "id", {}));
            FPlural.State = TUnitState::Plural;
        } else if (local == "trans-unit") {
            BeginUnit(Text(AttributeOr(atts, "id", {})));
            // A gettext domain header is read like any unit but dropped in EndUnit.
            FSkipUnit = AttributeOr(atts, "restype", {}) == "x-gettext-domain-header";
            if (AttributeOr(atts, "approved", {}) == "no")
                FUnit.State = TUnitState::Draft;
            BeginPart(false);
        }
        return;
    }
    // Only direct children of the trans-unit count, so the deeper sources and targets of
    // <alt-trans> are skipped.
    if (FDepth != FUnitDepth + 1)
        return;
    // FCollecting is null on entry here, because OnStart hands elements inside a collected text to
    // OnInline.
    if (local == "source") {
        FCollecting = &FPartSource;
    } else if (local == "target") {
        FCollecting = &FPartTarget;
        FPartHasTarget = true;
        const std::string_view state = AttributeOr(atts, "state", {});
        // Prefix matching makes every "needs-..." state a draft, such as
        // "needs-review-translation".
        if (state == "new" || state.starts_with("needs-"))
            FUnit.State = TUnitState::Draft;
    }
    if (FCollecting)
        FCollectingDepth = FDepth;
}

// A unit is named by its name attribute, or by its id when it has no name.
void TXliffReader::OnStart2(std::string_view local, const XML_Char** atts)
{
    if (FUnitDepth == 0) {
        if (local == "unit") {
            const XML_Char* name = Attribute(atts, "name");
            BeginUnit(name ? QString::fromUtf8(name) : Text(AttributeOr(atts, "id", {})));
        }
        return;
    }
    // A segment without a state counts as "initial" and makes the unit a draft; an ignorable never
    // does.
    if (FDepth == FUnitDepth + 1 && (local == "segment" || local == "ignorable")) {
        BeginPart(local == "ignorable");
        const std::string_view state = AttributeOr(atts, "state", "initial");
        if (!FPartIgnorable && state != "translated" && state != "reviewed" && state != "final")
            FUnit.State = TUnitState::Draft;
    } else if (FInPart && FDepth == FUnitDepth + 2) {
        if (local == "source") {
            FCollecting = &FPartSource;
        } else if (local == "target") {
            FCollecting = &FPartTarget;
            FPartHasTarget = true;
        }
        if (FCollecting)
            FCollectingDepth = FDepth;
    }
}

// An element within a source or target.
void TXliffReader::OnInline(const TName& name, const XML_Char** atts)
{
    const std::string_view local = name.Local;
    const bool known = IsXliffName(name);
    if (known && (local == "g" || local == "mrk" || local == "pc"))
        return; // their content is the text
    if (known && FVersion == TVersion::V2 && (local == "sm" || local == "em"))
        return; // an annotation's ends: no text
    // A code point XML cannot carry literally. A valid scalar value is appended as UTF-8, for
    // example hex="1F" appends U+001F. Zero, a value above 0x10FFFF, a surrogate or an unparsable
    // value marks HasCode instead.
    if (known && FVersion == TVersion::V2 && local == "cp") {
        bool ok = false;
        const uint code = Text(AttributeOr(atts, "hex", {})).toUInt(&ok, 16);
        if (ok && code > 0 && code <= 0x10FFFF && !QChar::isSurrogate(code))
            FCollecting->Text += QStringView(QChar::fromUcs4(char32_t(code))).toUtf8().toStdString();
        else
            FCollecting->HasCode = true;
        return;
    }
    // Any element not handled above ends here, including foreign and unknown ones. Without a text
    // equivalent it marks HasCode, and its content is skipped either way.
    const bool code = known && (FVersion == TVersion::V1
                                    ? local == "x" || local == "bx" || local == "ex" || local == "ph" ||
                                          local == "bpt" || local == "ept" || local == "it"
                                    : local == "ph" || local == "sc" || local == "ec");
    const XML_Char* equivalent = nullptr;
    // 1.2 uses equiv-text; 2.0 prefers equiv and then disp.
    if (code && FVersion == TVersion::V1)
        equivalent = Attribute(atts, "equiv-text");
    else if (code)
        equivalent = Attribute(atts, "equiv") ? Attribute(atts, "equiv") : Attribute(atts, "disp");
    if (equivalent)
        FCollecting->Text += equivalent;
    else
        FCollecting->HasCode = true;
    // A code's own content is the native code, not text.
    FCodeDepth = FDepth;
}

// Elements are routed in this order: the document element, content of a skipped code, elements
// inside a collected text, elements outside the XLIFF namespace, then the version's own handler.
void TXliffReader::OnStart(const XML_Char* name, const XML_Char** atts)
{
    if (!FEntities.StartTagIsClean(atts))
        return;
    ++FDepth;
    const TName element(name);
    if (FDepth == 1)
        return OnRoot(element, atts);
    if (FCodeDepth > 0)
        return;
    if (FCollecting)
        return OnInline(element, atts);
    if (!IsXliffName(element))
        return;
    if (FVersion == TVersion::V1)
        OnStart1(element.Local, atts);
    else
        OnStart2(element.Local, atts);
}

// Clears the previous part's texts and flags.
void TXliffReader::BeginPart(bool ignorable)
{
    FInPart = true;
    FPartIgnorable = ignorable;
    FPartHasTarget = false;
    FPartSource.Clear();
    FPartTarget.Clear();
}

// The end of a segment or ignorable (of the trans-unit in 1.2): its texts go
// to the unit's. An ignorable without a target is the same in both.
void TXliffReader::EndPart()
{
    // For example, an ignorable holding " " with no target adds " " to both source and target, so
    // spacing between segments survives in the translation.
    FInPart = false;
    FSource.Append(FPartSource);
    if (FPartHasTarget)
        FTarget.Append(FPartTarget);
    else if (FPartIgnorable)
        FTarget.Append(FPartSource);
}

// In 1.2 the trans-unit's close also ends its part. A skipped gettext header still resets
// FUnitDepth.
void TXliffReader::EndUnit()
{
    if (FVersion == TVersion::V1)
        EndPart();
    FUnitDepth = 0;
    if (FSkipUnit)
        return;
    FUnit.Target = Text(FTarget.Text);
    // A source with a code without text is reset rather than given partial text.
    if (FSource.HasCode)
        FUnit.Source.reset();
    else
        FUnit.Source = Text(FSource.Text);
    // A plural unit keeps its Plural state even when its target holds such a code.
    if (FTarget.HasCode && FUnit.State != TUnitState::Plural)
        FUnit.State = TUnitState::InlineCode;
    // Inside a plural group, only the first trans-unit's texts are kept, and later forms are
    // dropped.
    if (FPluralDepth == 0) {
        FFile.Units.push_back(std::move(FUnit));
    } else if (!FPluralHasForm) {
        // The first form stands for the group.
        FPluralHasForm = true;
        FPlural.Target = FUnit.Target;
        FPlural.Source = FUnit.Source;
    }
}

// A closing element's depth is at least 1, so markers that are 0 never match. The code end is
// checked first, because a code sits deeper inside the collected text.
void TXliffReader::OnEnd()
{
    if (FDepth == FCodeDepth)
        FCodeDepth = 0;
    else if (FDepth == FCollectingDepth)
        FCollecting = nullptr, FCollectingDepth = 0;
    else if (FInPart && FVersion == TVersion::V2 && FDepth == FUnitDepth + 1)
        EndPart();
    else if (FDepth == FUnitDepth)
        EndUnit();
    else if (FDepth == FPluralDepth) {
        FPluralDepth = 0;
        // A plural group holding no trans-unit adds nothing.
        if (FPluralHasForm)
            FFile.Units.push_back(std::move(FPlural));
    }
    --FDepth;
}

void TXliffReader::OnText(const XML_Char* s, int len)
{
    // Text inside a skipped code is its native content, not translatable text.
    if (FCollecting && FCodeDepth == 0)
        FCollecting->Text.append(s, size_t(len));
}

void TXliffReader::Setup()
{
    XML_SetUserData(FParser, this);
    XML_SetElementHandler(
        FParser,
        [](void* self, const XML_Char* name, const XML_Char** atts) {
            auto* r = static_cast<TXliffReader*>(self);
            r->Guarded([&] { r->OnStart(name, atts); });
        },
        [](void* self, const XML_Char*) {
            auto* r = static_cast<TXliffReader*>(self);
            r->Guarded([&] { r->OnEnd(); });
        });
    XML_SetCharacterDataHandler(FParser, [](void* self, const XML_Char* s, int len) {
        auto* r = static_cast<TXliffReader*>(self);
        r->Guarded([&] { r->OnText(s, len); });
    });
    // Expanding: internal entities in content stay expanded.
    XML_SetDefaultHandlerExpand(FParser, [](void* self, const XML_Char* s, int len) {
        // Text that no other handler takes goes to FEntities.
        static_cast<TXliffReader*>(self)->FEntities.Take(std::string_view(s, size_t(len)));
    });
    TEntityGuard::Install<TXliffReader, &TXliffReader::FEntities>(FParser);
    KeepXmlParserInside(FParser);
    AcceptSystemEncodings(FParser);
}

// Errors are ranked in this order: memory failure becomes bad_alloc, then an unsupported version,
// then a stop reason when aborted, else expat's message with the line number.
TImportedFile TXliffReader::Read(const QByteArray& bytes)
{
    if (!FParser)
        throw std::bad_alloc();
    Setup();
    if (!ParseWholeDocument(FParser, bytes)) {
        const XML_Error code = XML_GetErrorCode(FParser);
        if (FStop.OutOfMemory() || code == XML_ERROR_NO_MEMORY)
            throw std::bad_alloc();
        if (!FOtherVersion.isEmpty())
            throw ELingridError(QStringLiteral("\"%1\" is XLIFF %2, which cannot be read; XLIFF 1.2, 2.0 and "
                                               "2.1 can")
                                    .arg(FName, FOtherVersion));
        const QString reason = code == XML_ERROR_ABORTED ? FStop.Reason() : QString::fromUtf8(XML_ErrorString(code));
        throw ELingridError(QStringLiteral("\"%1\" is not an XLIFF file: %2 (line %3)")
                                .arg(FName, reason)
                                .arg(XML_GetCurrentLineNumber(FParser)));
    }
    return std::move(FFile);
}

} // namespace

TImportedFile ReadXliffText(const QByteArray& bytes, const QString& name)
{
    return TXliffReader(name).Read(bytes);
}

TImportedFile ReadXliffFile(const QString& path)
{
    // The path doubles as the name shown in error messages.
    return ReadXliffText(ReadRegularFile(path), path);
}
