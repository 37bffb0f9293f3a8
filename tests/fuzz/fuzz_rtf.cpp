// The help window's RTF reader on arbitrary bytes, both as a file without a
// byte-order mark gives them (code-page bytes) and as decoded UTF-8, then laid
// out as the help window would. Text that is not RTF is refused.
#include "TFuzzChecks.h"
#include "ui/URtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>
#include <cstddef>
#include <cstdint>

// The system's font configuration library, which the font database loads, leaks
// a few pattern copies; they are not this program's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Fonts need a GUI application; the fuzzer's own arguments stay its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_rtf";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* bytes = reinterpret_cast<const char*>(data);
    const QString latin1 = QString::fromLatin1(bytes, qsizetype(size));
    const QString utf8 = QString::fromUtf8(bytes, qsizetype(size));
    for (const auto& [source, chars] : {std::pair{&latin1, TRtfSourceChars::CodePageBytes},
                                        std::pair{&utf8, TRtfSourceChars::Unicode}}) {
        QTextDocument document;
        document.setUndoRedoEnabled(false);
        const bool read = ReadRtf(*source, chars, document);
        Require(!read || IsRtf(*source), "only RTF is read", *source);
        if (read) {
            document.setTextWidth(400);
            document.documentLayout()->documentSize();
            (void)document.toPlainText();
        }
    }
    return 0;
}
