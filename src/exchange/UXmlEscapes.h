#pragma once

#include "exchange/UUtf8Text.h"

// How the XML writers escape text. Markup characters become references; in
// text a tab and a line break stay as they are. In attributes a literal tab
// or line break would be normalised to a space, and a literal CR becomes LF
// anywhere: references keep them. XML 1.0 carries no other control character.
inline constexpr TEscapeTable XmlTextEscapes(false, false,
                                             {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'\r', "&#13;"},
                                              {'\n', "\n"}, {'\t', "\t"}});
inline constexpr TEscapeTable XmlAttributeEscapes(false, false,
                                                  {{'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"},
                                                   {'\r', "&#13;"}, {'\n', "&#10;"}, {'\t', "&#9;"}});
