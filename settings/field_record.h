// One field of a setup page, and the page itself. The page tables are
// constant arrays of fields; the form engine draws and edits them.
#pragma once

#include <cstdint>

enum field_kind : uint8_t {
    option_field = 0, // value is an index into `options`, changed with a one-line picker
    hex_field = 1,    // value is a number entered as hexadecimal digits
    text_field = 2,   // a fixed line of text, shown but never edited
};

struct field_record {
    uint8_t kind;
    int16_t row; // inside the page window
    int16_t label_col;
    int16_t value_col;          // not used by text fields
    const char* label;          // the label, or the whole line of a text field
    const char* const* options; // option fields: texts in index order, ended by nullptr
    uint16_t* value;            // a member of settings_values; nullptr for text fields
};

// One page: its fields in visiting order and how the form draws them.
struct setup_page {
    const char* title; // the bar title
    const field_record* fields;
    int count;
    int clear_rest; // 1: after an option value, blank the rest of its row
    int hex_digits; // digits of the page's hex fields; 0 on pages without any
};
