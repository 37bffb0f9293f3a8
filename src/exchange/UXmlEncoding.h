#pragma once

struct XML_ParserStruct; // expat's parser

// Lets parser read a document in any encoding the system knows besides those
// expat has built in (windows-1252, ISO-8859-15, KOI8-R, Shift_JIS, ...),
// through expat's unknown-encoding hook. Expat takes an encoding that keeps
// ASCII as it is and tells a character's length by its first byte; for
// others the document is refused as in an unknown encoding.
void AcceptSystemEncodings(XML_ParserStruct* parser);
