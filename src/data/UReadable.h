#pragma once

// Which files a reader opens. The editor reads regular files only: a named
// pipe would hang it, a device might never end. Scripts may hand the tool a
// pipe on purpose.
enum class TReadable { RegularFile, AnyFile };
