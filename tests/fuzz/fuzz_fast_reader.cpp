// The fast language-file reader against the full one on arbitrary bytes.
// Loading gives the full reader's table and message whichever reader is
// asked, and a file the fast reader reads itself, in chunks of any size,
// gives the full reader's table.
#include "TFuzzChecks.h"

#include "data/UFastLanguageFileReader.h"
#include "data/ULanguageFileReader.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {

struct TLoad {
    TStrStrings Table;
    QString Error;
};

void Load(const QString& path, TLanguageReader reader, TLoad& load)
{
    try {
        ReadLanguageFile(path, load.Table, TReadable::RegularFile, reader);
    } catch (const ELingridError& e) {
        load.Error = e.Message();
    }
}

QString LoadText(const TLoad& load)
{
    return load.Error + u'\n' + TableText(load.Table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString input = ScratchPath(QStringLiteral("input.xml"));
    WriteBytes(input, data, size);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const bool keepEmpty : {false, true}) {
        TLoad full, fastest;
        full.Table.KeepEmpty = fastest.Table.KeepEmpty = keepEmpty;
        Load(input, TLanguageReader::Full, full);
        Load(input, TLanguageReader::Fastest, fastest);
        Require(fastest.Error == full.Error && SameTables(fastest.Table, full.Table), "both readers load alike",
                QStringLiteral("full:    %1\nfastest: %2").arg(LoadText(full), LoadText(fastest)));
        // Small chunks, picked by the size, split items at every place.
        for (const qsizetype chunkSize : {qsizetype(1 + size % 61), qsizetype(1 << 18)}) {
            QBuffer device;
            device.setData(bytes);
            device.open(QIODevice::ReadOnly);
            TStrStrings fast;
            fast.KeepEmpty = keepEmpty;
            if (ReadPlainLanguageFile(device, fast, chunkSize))
                Require(full.Error.isEmpty() && SameTables(fast, full.Table),
                        "a file the fast reader reads, the full one reads alike",
                        QStringLiteral("chunks of %1\nfull: %2\nfast: %3")
                            .arg(chunkSize)
                            .arg(LoadText(full), TableText(fast)));
        }
    }
    return 0;
}
