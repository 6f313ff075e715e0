// BIOS scan codes of the keys that type characters (US layout).
#pragma once

#include <cstdint>

namespace kit::detail {
// Scan code of the key that types c (shifted or not); 0 when none.
uint8_t scan_code(char c);
// Key word of a typed character: scan code * 256 + character code.
uint16_t char_key(char c);
// Key word of Alt with the key that types c: scan code * 256, 0 when none.
uint16_t alt_key(char c);
} // namespace kit::detail
