#pragma once

#include <QString>
#include <QStringList>

// Whether an entry of the running objects matches the class identifier text
// ("{...}", upper case). With p the index of the first "{" and q that of the
// first "}", the entry matches when the q characters from p equal the text
// exactly: that is the braced identifier when "{" follows one leading
// character, as in "!{...}", the name of an object registered as active.
bool IsClassRunning(const QString& classIdText, const QStringList& displayNames);

// The same over the names on the session bus. Raises ELingridError when no bus
// can be reached; false when the bus does not list its names.
bool IsClassRunning(const QString& classIdText);

bool IsViewerRunning();

// The viewer's genre list, read from the running viewer. On any failure the
// user is told why in an error box and the result is empty. Raises
// ELingridError only when no bus can be reached.
QString GetViewerGenreList();
