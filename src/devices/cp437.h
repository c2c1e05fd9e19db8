// Code page 437 bytes and their Unicode forms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devices {

// The UTF-8 form of one code page 437 byte (byte 0 shows as a blank).
std::string Cp437ToUtf8(std::uint8_t ch);
// A code page 437 text converted to UTF-8.
std::string Cp437ToUtf8(std::string_view text);
// The code page 437 byte of one UTF-8 character, or -1.
int Utf8ToCp437(std::string_view utf8);

}  // namespace devices
