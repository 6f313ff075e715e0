// Turns the key events of a Windows console into BIOS key words. Plain
// types only, so the mapping is tested on every host: the console back end
// copies the fields of its KEY_EVENT_RECORD into a console_key_event.
#pragma once

#include <cstdint>

namespace kit::detail {

// The console's control-key state bits (dwControlKeyState).
namespace console_state {
constexpr uint32_t right_alt = 0x0001, left_alt = 0x0002;
constexpr uint32_t right_ctrl = 0x0004, left_ctrl = 0x0008, shift = 0x0010;
} // namespace console_state

struct console_key_event {
    bool down = true;
    uint16_t virtual_key = 0;  // wVirtualKeyCode
    uint16_t unicode_char = 0; // uChar.UnicodeChar, 0 when the key types none
    uint32_t control_state = 0;
};

// The key word of a key press, 0 when it makes none: a release, a modifier
// alone, a character beyond ASCII or a key the PC keyboard of the editor does
// not use. Navigation keys ignore their modifiers, as the terminal's parser
// does; Alt (not AltGr, which types characters) with a character gives Alt
// with that character's key; control characters keep their scan codes
// (Ctrl+C is key::ctrl_c).
uint16_t console_key_word(const console_key_event& event);

} // namespace kit::detail
