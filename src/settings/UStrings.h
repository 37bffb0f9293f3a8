#pragma once

#include <QString>

// The program folder, ending in "/".
QString GetAppFolder();
// GetAppFolder without its last character.
QString GetAppFolderNoSlash();
// Replaces a leading "{appdata}", then a leading "{app}". Pure text: backslashes stay.
QString ExpandPath(const QString& text);
// A configured path as the file system takes it: every '\' read as '/'.
QString ToFileSystemPath(const QString& configuredPath);
// The file-name part of a path: the text after its last '/' or '\'.
QString FileNamePart(const QString& path);

// A target whose ini lies elsewhere: its folder stands in for the program folder.
void SetTargetFolder(const QString& folderWithSlash);
// Tests run the program "from" a folder of their own.
void SetAppFolderForTesting(const QString& folderWithSlash);
