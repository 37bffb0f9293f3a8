#pragma once

// Decoding of one run of an XML document's UTF-8 bytes straight into UTF-16,
// checked as it goes: valid UTF-8, only characters XML 1.0 allows, and
// references only to characters and the five predefined entities.
enum class TXmlRun {
    // Character data up to the next '<': references replaced, line ends
    // normalised to LF, "]]>" refused.
    Text,
    // An attribute value between its quotes: references replaced, each line
    // end, tab and line feed a space, '<' refused.
    AttributeValue,
    // CDATA section, comment or processing-instruction content: line ends
    // normalised to LF, every other character as it is.
    Literal,
};

// Room the output of DecodeXmlRun may need for a run of `bytes` bytes: it
// writes a little past what it gives.
constexpr long XmlRunRoom(long bytes)
{
    return bytes + 16;
}

// Decodes the run [begin, end) into out as kind says. Gives the end of the
// output, or nullptr when the run is not well-formed or names an entity other
// than the predefined ones. Reads up to 15 bytes past end.
template <TXmlRun Kind>
char16_t* DecodeXmlRun(const char* begin, const char* end, char16_t* out);
