// The digit entry of hex fields: the kit's masked line input in the mode the
// form needs, where Down ends it as Enter does, Up moves back and Esc keeps
// the digits typed. Digits echo over the value as it stands, in the window's
// current text attribute.
#include "settings/form/form.h"

#include <cstring>

// The line input's end codes are the form's end statuses.
static_assert(int(kit::input_enter) == int(form_next) && int(kit::input_esc) == int(form_leave) &&
              int(kit::input_up) == int(form_prev));

int field_entry(char* buf, const char* mask) {
    // The editor keeps the cursor hidden outside typed input: show it while
    // the digits are typed, then leave it as it was.
    bool was_hidden = kit::cursor_hidden();
    kit::show_cursor();
    int status = kit::input_line(buf, static_cast<int>(strlen(mask)) + 1, mask, true,
                                 kit::key_help::hex_entry);
    if (was_hidden) kit::hide_cursor();
    return status;
}
