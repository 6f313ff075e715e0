// Masked line input and the one-key choice.
#include "kit/screen/state.h"

#include <cctype>
#include <cstring>
#include <string>

namespace kit {

// A parsed mask: the prompt between single quotes and one class letter per position.
struct parsed_mask {
    std::string prompt, classes;
};

// Blanks outside the quotes are dropped, so " 'P: ' W W" gives the prompt "P: " and the classes
// "WW". Without a closing quote the rest of the mask is the prompt, and no position is left to
// type in.
static parsed_mask parse_mask(const char* mask) {
    parsed_mask parsed;
    const char* p = mask;
    while (*p == ' ')
        ++p;
    if (*p == '\'') {
        const char* close = std::strchr(p + 1, '\'');
        if (!close) close = p + std::strlen(p);
        parsed.prompt.assign(p + 1, close);
        p = *close ? close + 1 : close;
    }
    for (; *p; ++p)
        if (*p != ' ') parsed.classes += *p;
    return parsed;
}

// Whether the input position of class `kind` takes the character c.
static bool accepts(char kind, char c) {
    // This refuses 0 too, so class X, which takes whatever passes here, cannot put a terminator in
    // the middle of the text.
    if (c < 0x20 || c > 0x7E) return false;
    switch (kind) {
    case 'H':
        return std::isxdigit(static_cast<unsigned char>(c));
    case 'X':
        return true;
    case 'F': // a name to open: no wildcards; a backslash separates directories
        if (std::strchr("*?", c)) return false;
        [[fallthrough]];
    default: // 'W'
        return !std::strchr(";,=+<>|/[]\"", c);
    }
}

// Without an active window buf is left untouched. Every later return terminates it, so size must
// be at least 1.
int input_line(char* buf, int size, const char* mask, bool up_down, key_help help) {
    if (!active_window()) return detail::state.status_of_last_op = no_window_open;
    parsed_mask parsed = parse_mask(mask);
    put_plain(parsed.prompt.c_str());
    int positions = static_cast<int>(parsed.classes.size());
    // One byte stays free for the terminator: with size 13 at most 12 characters are taken,
    // however long the mask.
    if (positions > size - 1) positions = size - 1;
    int typed = 0;
    for (;;) {
        uint16_t key_word = read_key(help);
        if (key_word == key::enter || (up_down && key_word == key::down)) {
            buf[typed] = '\0';
            return input_enter;
        }
        if (up_down && key_word == key::up) {
            buf[typed] = '\0';
            return input_up;
        }
        if (key_word == key::esc) {
            // The form's field entry (up_down) keeps what was typed.
            buf[up_down ? typed : 0] = '\0';
            return input_esc;
        }
        if (key_word == key::backspace) {
            if (typed == 0) continue;
            --typed;
            int row, col;
            get_cursor(row, col);
            // put_plain moves the cursor on, so it is set back twice: to blank the last character,
            // then to let the next one land there.
            set_cursor(row, col - 1);
            put_plain(" ");
            set_cursor(row, col - 1);
            continue;
        }
        char c = key_char(key_word);
        // The count is tested first, as it keeps the index within classes and buf.
        if (typed < positions && accepts(parsed.classes[typed], c)) {
            buf[typed++] = c;
            char echo[2] = {c, '\0'};
            put_plain(echo);
        }
    }
}

// Ignores case and returns the upper-case letter, or 0 on Esc with nothing echoed. Enter stands
// for default_choice, which ends the wait only if it is among choices.
char choose_key(const char* choices, char default_choice) {
    for (;;) {
        uint16_t key_word = read_key();
        if (key_word == key::esc) return 0;
        char c = key_word == key::enter ? default_choice : key_char(key_word);
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (c == 0) continue;
        for (const char* p = choices; *p; ++p)
            if (std::toupper(static_cast<unsigned char>(*p)) == c) {
                char echo[2] = {c, '\0'};
                put_plain(echo);
                return c;
            }
    }
}

} // namespace kit
