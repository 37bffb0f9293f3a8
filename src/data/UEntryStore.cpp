#include "data/UEntryStore.h"

#include "data/UStrStrings.h"

namespace {

QByteArrayView Bytes(std::string_view text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

} // namespace

void TEntryStore::Section(std::string_view name)
{
    const qsizetype room = FDecoder.requiredSpace(qsizetype(name.size()));
    if (FText.size() < size_t(room))
        FText.resize(size_t(room));
    SectionDecoded(QString(FText.data(), FDecoder.appendToBuffer(FText.data(), Bytes(name)) - FText.data()));
}

void TEntryStore::SectionDecoded(QString name)
{
    EndSection();
    FSection = std::move(name);
}

// A list made for one section node is most likely complete at its end: its
// spare room goes back while the next entries can still take it. A list that
// grows again later keeps its room, so that sections taking turns cost no
// copying.
void TEntryStore::EndSection()
{
    if (FList && FListIsNew)
        FList->Squeeze();
    FList = nullptr;
}

void TEntryStore::Finish()
{
    EndSection();
    FTable.FinishStoring();
}

void TEntryStore::Add(std::string_view name, std::string_view value)
{
    if (FSection.isEmpty() || name.empty())
        return;
    const qsizetype room = FDecoder.requiredSpace(qsizetype(name.size())) + 1
                           + FDecoder.requiredSpace(qsizetype(value.size()));
    if (FText.size() < size_t(room))
        FText.resize(size_t(room));
    QChar* out = FDecoder.appendToBuffer(FText.data(), Bytes(name));
    const qsizetype nameLength = out - FText.data();
    *out++ = u'=';
    out = FDecoder.appendToBuffer(out, Bytes(value));
    AddDecoded(QString(FText.data(), out - FText.data()), nameLength);
}

void TEntryStore::AddDecoded(QString text, qsizetype nameLength)
{
    if (FSection.isEmpty() || nameLength == 0)
        return;
    if (!FList)
        FList = &FTable.SectionForStoring(FSection, &FListIsNew);
    FList->StoreDeferred(std::move(text), nameLength, FTable.KeepEmpty);
}
