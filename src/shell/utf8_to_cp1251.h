// The settings file is kept in the Windows-1251 code page, as the program always kept it;
// the rest of the program works in UTF-8. Decoding is Cp1251ToUtf8 of stats/cp1251.h.
#pragma once

#include <string>
#include <string_view>

namespace quorlex {

// Characters that Windows-1251 lacks, and bytes that are no valid UTF-8, become "?".
std::string Utf8ToCp1251(std::string_view utf8);

}  // namespace quorlex
