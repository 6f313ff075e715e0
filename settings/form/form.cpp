// Drawing and editing fields, and the page window with its edit loop.
#include "settings/form/form.h"
#include "settings/field_help.h"
#include "settings/state.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string>

namespace {

int next_start = 0;   // the field the next edit loop starts on
bool editing = false; // an edit loop runs

// Widest text of a hex field: four digits (any 16-bit value) and the 'h'.
constexpr int hex_field_width = 5;

// Page window: screen rows 3-23, columns 3-76; fields use its rows 0-18.
constexpr int page_top = 3, page_left = 3, page_bottom = 23, page_right = 76;
constexpr uint8_t page_attr = 0x1F;

int edit_hex(const field_record& field, int hex_digits) {
    assert(hex_digits == 3 || hex_digits == 4);
    kit::set_cursor(field.row, field.value_col);
    kit::recolour(hex_digits + 1, form_attr::editing);
    kit::set_cursor(field.row, field.value_col);
    char buf[10] = {};
    int status = field_entry(buf, hex_digits == 3 ? "HHH" : "HHHH");
    if (is_hex_digit(buf)) *field.value = parse_hex(buf);
    return status;
}

// Blanks what a longer option text left after the one just drawn; the cursor
// stands right after it.
void clear_tail(const field_record& field, int clear_rest) {
    if (clear_rest == 1) {
        kit::clear_to_eol();
        return;
    }
    int row, col;
    kit::get_cursor(row, col);
    int width = std::max(longest_option(field.options), static_cast<int>(strlen(no_such_option)));
    for (; col < field.value_col + width; ++col)
        kit::put_plain(" ");
}

} // namespace

void draw_field(const field_record& field, int hex_digits) {
    kit::set_cursor(field.row, field.label_col);
    kit::set_text_attr(field.kind == text_field ? form_attr::text_line : form_attr::label);
    kit::put_plain(field.label);
    kit::set_cursor(field.row, field.value_col);
    kit::set_text_attr(form_attr::value);
    assert(field.kind != hex_field || hex_digits == 3 || hex_digits == 4);
    if (field.kind == text_field) return;
    std::string shown = value_text(field, hex_digits);
    // A value needs up to four digits on a three-digit page too; the field's
    // width is the widest value's, so the tail of a longer value drawn before
    // (C80h over D000h) is blanked within the field.
    if (field.kind == hex_field) shown.resize(hex_field_width, ' ');
    kit::put_plain(shown.c_str());
}

int edit_field(const field_record& field, int hex_digits) {
    if (field.kind == option_field) {
        int status;
        int chosen = field_picker(field.row, field.value_col, form_attr::editing, field.options,
                                  *field.value, status);
        if (chosen != -1) *field.value = static_cast<uint16_t>(chosen);
        return status;
    }
    if (field.kind == hex_field) return edit_hex(field, hex_digits);
    return form_next;
}

void draw_page(const setup_page& page, form_fatal_exit form_fatal) {
    settings::state.saved_window = kit::active_window();
    settings::state.page_window =
        kit::open_window(page_top, page_left, page_bottom, page_right,
                         kit::border_single_v_double_h, page_attr, page_attr);
    if (settings::state.page_window == 0) form_fatal(0);
    for (int i = 0; i < page.count; ++i)
        draw_field(page.fields[i], page.hex_digits);
    kit::activate_window(settings::state.saved_window);
}

void run_page(const setup_page& page) {
    const field_record* fields = page.fields;
    int count = page.count;
    kit::activate_window(settings::state.page_window);
    for (int i = 0; i < count; ++i)
        draw_field(fields[i], page.hex_digits);
    int current = next_start < count ? next_start : 0;
    next_start = 0;
    editing = true;
    int status = form_next;
    for (;;) {
        const field_record& field = fields[current];
        // A text field passes the last status on, so the walk keeps its direction.
        if (field.kind != text_field) {
            kit::set_help_note(field_help(field)); // F1 on the field says what it is
            status = edit_field(field, page.hex_digits);
        }
        draw_field(field, page.hex_digits);
        if (field.kind == option_field) clear_tail(field, page.clear_rest);
        if (status == form_next) {
            current = current + 1 == count ? 0 : current + 1;
        } else if (status == form_prev) {
            current = current == 0 ? count - 1 : current - 1;
        } else {
            break;
        }
    }
    kit::set_help_note({});
    editing = false;
    kit::activate_window(settings::state.saved_window);
}

void start_next_page_at(int field) {
    next_start = field;
}

bool page_being_edited() {
    return editing;
}

void close_page() {
    kit::activate_window(settings::state.page_window);
    kit::close_window();
    settings::state.page_window = 0;
}
