#include "kit/screen/console/console_keys.h"

#include "kit/screen/scan_codes.h"
#include "kit/screen/screen.h"

namespace kit::detail {

// Virtual-key codes of the keys that type no character, with their key words.
struct virtual_key_row {
    uint16_t virtual_key;
    uint16_t key_word;
};
constexpr virtual_key_row virtual_keys[] = {
    {0x1B, key::esc},  {0x0D, key::enter}, {0x08, key::backspace}, {0x09, key::tab},
    {0x26, key::up},   {0x28, key::down},  {0x25, key::left},      {0x27, key::right},
    {0x24, key::home}, {0x23, key::end},   {0x21, key::page_up},   {0x22, key::page_down},
    {0x2E, key::del},
};
constexpr uint16_t vk_f1 = 0x70, vk_f10 = 0x79;
constexpr uint8_t f1_scan = 0x3B; // F1 to F10 have the scan codes 0x3B to 0x44

// AltGr is reported as right Alt with left Ctrl; it types characters.
static bool alt_held(uint32_t state) {
    using namespace console_state;
    if ((state & right_alt) && (state & left_ctrl)) return (state & left_alt) != 0;
    return (state & (left_alt | right_alt)) != 0;
}

uint16_t console_key_word(const console_key_event& event) {
    if (!event.down) return 0;
    for (const auto& row : virtual_keys)
        if (row.virtual_key == event.virtual_key) return row.key_word;
    if (event.virtual_key >= vk_f1 && event.virtual_key <= vk_f10)
        return static_cast<uint16_t>((f1_scan + event.virtual_key - vk_f1) << 8);
    uint16_t ch = event.unicode_char;
    if (ch == 0 || ch >= 0x80) return 0; // a modifier alone, or no key of the PC's keyboard
    if (alt_held(event.control_state) && ch >= 0x20) return alt_key(static_cast<char>(ch));
    return char_key(static_cast<char>(ch));
}

} // namespace kit::detail
