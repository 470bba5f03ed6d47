// Conversion between the system's CP949 byte strings and UTF-8, for the edges
// only: drawing, file names on disk, the terminal and the display server.
#pragma once

#include <string>
#include <string_view>

namespace qoplat {

// Bytes that cannot be converted become '?' so that nothing is lost silently
// in length and the caller always gets a result.
std::string cp949ToUtf8(std::string_view cp949);
std::string utf8ToCp949(std::string_view utf8);

// True when every byte sequence converts without substitution.
bool isValidCp949(std::string_view cp949);

// Loads the code page's converters now rather than at the first text that
// needs them: for a process about to lose the right to open files.
void loadCp949Converters();

}  // namespace qoplat
