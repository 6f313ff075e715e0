// A field's value as text, the same wherever it is shown: an option field
// shows the text of the option its value names, a hex field its number in the
// page's digits followed by 'h'. The setup pages draw this text; bioscfg
// prints it and reads it back.
//
// May call: the C++ standard library only.
#pragma once

#include "settings/field_record.h"

#include <cstdint>
#include <string>
#include <string_view>

// Shown for an option value that names no entry of its list.
constexpr const char* no_such_option = "???";

// The text without the blanks that pad it to its field (" 1Fh", "Enabled ").
std::string_view without_padding(std::string_view text);

// Number of texts of an option list, the ending nullptr not counted.
int option_count(const char* const* options);
// Length of the longest text of an option list: the width of its picker.
int longest_option(const char* const* options);

// The text of the option the field's value names, or no_such_option.
const char* option_text(const field_record& field);
// "%3Xh" (digits 3) or "%4Xh": right-aligned with blanks, more digits when the
// value needs them.
std::string hex_text(uint16_t value, int digits);
// What the page shows at the field's value position: the option text, the hex
// text in `hex_digits` places, nothing for a text field.
std::string value_text(const field_record& field, int hex_digits);

enum value_text_status {
    value_taken,
    value_not_in_list,  // an option field: no option has that text
    value_not_hex,      // a hex field: not 1F, 1Fh or 0x1F
    value_out_of_range, // a hex field: more than the page's digits
};

// Reads `text` as a value of `field`, as a user types it: an option's text
// ignoring case and surrounding blanks; hexadecimal digits alone, with a
// trailing 'h' or with a leading "0x", at most `hex_digits` of them, leading
// zeros counted (0FFF is refused on a page of 3). What the field shows now
// is always taken back as its current value, so that a listing applied to
// its own image changes nothing: "???" for a value that names no option, a
// number wider than the page's digits that the field already holds (as
// shown: no zeros before it), and one text of several equal ones (the
// "! Invalid !" entries). Otherwise a text several options share names the
// first of them. On value_taken `value` holds the new value.
value_text_status parse_value_text(const field_record& field, int hex_digits, std::string_view text,
                                   uint16_t& value);
