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
    FSection = QString(FText.data(), FDecoder.appendToBuffer(FText.data(), Bytes(name)) - FText.data());
    FList = nullptr;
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
    if (!FList)
        FList = &FTable.SectionForStoring(FSection);
    FList->Store(QString(FText.data(), out - FText.data()), nameLength, FTable.KeepEmpty);
}
