// lingrid-tool write [--keep-empty] OUT: JSON on stdin to a language file.
#include "tool/ToolCommands.h"

#include "data/ULingridError.h"
#include "data/UStrStrings.h"
#include "tool/ToolTableJson.h"

#include <QFile>

int RunWrite(const QStringList& args)
{
    bool keepEmpty = false;
    QStringList paths;
    if (!ParseKeepEmptyAndPaths(args, keepEmpty, paths, 1)) {
        PrintError(QStringLiteral("Usage: lingrid-tool write [--keep-empty] OUT < JSON"));
        return 2;
    }
    const QString& path = paths.first();
    try {
        TStrStrings table;
        table.KeepEmpty = keepEmpty;
        {
            QFile in;
            if (!in.open(stdin, QIODevice::ReadOnly))
                throw ELingridError(QStringLiteral("cannot read standard input: ") + in.errorString());
            // Let go before saving, so the input and the saved file are never held at once.
            TableFromJson(in.readAll(), table);
        }
        table.SaveToFile(path);
        return 0;
    } catch (const ELingridError& e) {
        PrintError(e);
        return 1;
    }
}
