// The Windows console's key events as the console reports them (the fields
// of a KEY_EVENT_RECORD; the rows marked Wine are what Wine's console sends
// for the bytes of a terminal) and the key words the editor gets.
#include "kit/screen/console/console_keys.h"

#include "kit/screen/screen.h"

#include <gtest/gtest.h>

namespace {

using namespace kit::key;
using kit::detail::console_key_event;
namespace state = kit::detail::console_state;

// One row of the table: the event that goes in and the key word that must come out. It is an
// aggregate, so the braces of a row fill the fields by position; a change of order here or in
// console_key_event changes what the rows mean.
struct key_case {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    // Bits that console_state does not name may be set too: 0x0120 with the down arrow must still
    // give the plain arrow.
    console_key_event event;
    // Scan code in the high byte, character in the low one: 'a' is 0x1E61, while F2 has no
    // character and is (0x3B + 0x71 - 0x70) << 8 = 0x3C00. 0 means that the event makes no key.
    uint16_t key_word;
};

// Needs no set-up, since the key word depends on the event alone.
class console_keys : public testing::TestWithParam<key_case> {};

// The rows also pin the order of the checks: navigation keys are looked up before Alt, so an arrow
// with Alt stays an arrow. For '@' the state is 0x0001 | 0x0008; without left Alt that counts as
// AltGr, and the result is 0x0340 as for the bare character.
TEST_P(console_keys, event_to_key_word) {
    EXPECT_EQ(kit::detail::console_key_word(GetParam().event), GetParam().key_word);
}

// name, {down, virtual key, character, control state}, key word
INSTANTIATE_TEST_SUITE_P(
    kit, console_keys,
    testing::Values(
        key_case{"arrows", {true, 0x26, 0, 0}, up}, key_case{"down", {true, 0x28, 0, 0}, down},
        key_case{"left", {true, 0x25, 0, 0}, left}, key_case{"right", {true, 0x27, 0, 0}, right},
        key_case{"home", {true, 0x24, 0, 0}, home}, key_case{"end", {true, 0x23, 0, 0}, end},
        key_case{"page_up", {true, 0x21, 0, 0}, page_up},
        key_case{"page_down", {true, 0x22, 0, 0}, page_down},
        key_case{"delete", {true, 0x2E, 0, 0}, del},
        key_case{"arrow_with_modifiers_is_the_arrow",
                 {true, 0x26, 0, state::left_ctrl | state::shift | state::left_alt},
                 up},
        key_case{"enhanced_arrow_with_num_lock_state", {true, 0x28, 0, 0x0120}, down},
        key_case{"f1", {true, 0x70, 0, 0}, f1}, key_case{"f2", {true, 0x71, 0, 0}, 0x3C00},
        key_case{"f10", {true, 0x79, 0, 0}, 0x4400},
        key_case{"f11_is_no_key", {true, 0x7A, 0, 0}, 0},
        key_case{"esc_with_its_character", {true, 0x1B, 0x1B, 0}, esc},
        key_case{"esc_without_character_wine", {true, 0x1B, 0, 0}, esc},
        key_case{"enter", {true, 0x0D, '\r', 0}, enter},
        key_case{"backspace", {true, 0x08, 0x08, 0}, backspace},
        key_case{"tab", {true, 0x09, '\t', 0}, tab},
        key_case{"letter", {true, 0x41, 'a', 0}, 0x1E61},
        key_case{"shifted_letter", {true, 0x41, 'A', state::shift}, 0x1E41},
        key_case{"digit", {true, 0x31, '1', 0}, 0x0231},
        key_case{"blank", {true, 0x20, ' ', 0}, 0x3920},
        key_case{"alt_x_left_alt", {true, 0x58, 'x', state::left_alt}, alt_x},
        key_case{"alt_x_right_alt", {true, 0x58, 'x', state::right_alt}, alt_x},
        key_case{"alt_shift_x_is_alt_x", {true, 0x58, 'X', state::left_alt | state::shift}, alt_x},
        key_case{"alt_e", {true, 0x45, 'e', state::left_alt}, 0x1200},
        key_case{"altgr_types_its_character",
                 {true, 0x51, '@', state::right_alt | state::left_ctrl},
                 0x0340},
        key_case{"ctrl_c_as_a_key_event", {true, 0x43, 0x03, state::left_ctrl}, ctrl_c},
        key_case{"ctrl_x", {true, 0x58, 0x18, state::right_ctrl}, 0x2D18},
        key_case{"release_is_no_key", {false, 0x41, 'a', 0}, 0},
        key_case{"alt_alone_is_no_key", {true, 0x12, 0, state::left_alt}, 0},
        key_case{"shift_alone_is_no_key", {true, 0x10, 0, state::shift}, 0},
        key_case{"unknown_sequence_wine", {true, 0, 0, 0}, 0},
        key_case{"character_beyond_ascii_dropped", {true, 0xDE, 0x00E4, 0}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
