// Code page 437 characters as the terminal shows them.
#pragma once

#include <cstdint>

namespace kit::detail {
// The Unicode character of a code page 437 byte (control codes as their PC glyphs).
char32_t cp437_unicode(uint8_t ch);
// A plain ASCII stand-in for terminals without UTF-8: lines become - = | +,
// blocks #, other characters beyond ASCII ?.
char cp437_ascii(uint8_t ch);
} // namespace kit::detail
