// The digit entry of hex fields: typed digits are echoed over the value as it
// stands, in the window's current text attribute.
#include "settings/form.h"

#include <cstring>

int field_entry(char* buf, const char* mask) {
    if (kit::active_window() == 0) return kit::no_window_open;
    const int positions = static_cast<int>(strlen(mask)); // one 'H' per digit
    int typed = 0;
    for (;;) {
        uint16_t k = kit::read_key();
        if (k == kit::key::enter || k == kit::key::down || k == kit::key::up ||
            k == kit::key::esc) {
            buf[typed] = '\0';
            return k == kit::key::up ? form_prev : k == kit::key::esc ? form_leave : form_next;
        }
        if (k == kit::key::backspace) {
            if (typed == 0) continue;
            --typed;
            int row, col;
            kit::get_cursor(row, col);
            kit::set_cursor(row, col - 1);
            kit::put_plain(" ");
            kit::set_cursor(row, col - 1);
            continue;
        }
        char digit[2] = {kit::key_char(k), '\0'};
        if (typed < positions && is_hex_digit(digit)) {
            buf[typed++] = digit[0];
            kit::put_plain(digit);
        }
    }
}
