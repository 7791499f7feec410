#pragma once
// Texts that come from the system (the command line, the environment) in its
// own encoding, decoded once where they enter the program, so that every text
// the program keeps is valid UTF-8.
#include <string>
#include <string_view>

namespace vbrt {

// Bytes in the encoding of the system's locale (LC_CTYPE) to UTF-8. Every
// byte that starts no valid character becomes the replacement character
// U+FFFD. A locale of plain ASCII (the "C" locale) is read as UTF-8, as the
// desktop toolkit reads it.
std::string fromSystemText(std::string_view bytes);
// The same with an encoding named by the caller ("UTF-8", "ISO-8859-1", ...).
std::string fromSystemText(std::string_view bytes, const std::string& encoding);

}  // namespace vbrt
