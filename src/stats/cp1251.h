// Texts that a meter stores (its version text) are single bytes in the Windows-1251 code page.
#pragma once

#include <string>
#include <string_view>

namespace quorlex {

// UTF-8 of Windows-1251 bytes; the one byte that code page leaves unassigned (0x98) is taken
// as U+0098. Every byte, NUL and control bytes included, yields exactly one character.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace quorlex
