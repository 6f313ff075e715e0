// A small program of the kit for the terminal tests: draws windows in several
// attributes and border styles, then shows the key words it reads.
//   q ends through end_process(0), e calls exit(3) directly, s ends as q
//   does and is sent SIGINT once the terminal is given back (as a Ctrl+C
//   typed just then would be).
#include "kit/screen/screen.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

static void draw_samples() {
    kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
    kit::put_centred(0, 0x1E, "KIT DEMO");
    char pid[24];
    std::snprintf(pid, sizeof pid, "pid %d", static_cast<int>(getpid()));
    kit::put_right(0, 77, 0x1F, pid); // the tests signal this process
    const struct {
        int style, top, left;
        uint8_t attr;
    } boxes[] = {{0, 2, 2, 0x1F}, {1, 2, 22, 0x4F}, {3, 2, 42, 0x70}};
    for (const auto& b : boxes) {
        kit::open_window(b.top, b.left, b.top + 4, b.left + 15, b.style, b.attr, b.attr);
        kit::shadow_window();
        kit::print_text("style %d", b.style);
    }
    kit::activate_window(1);
    // One sample per attribute: bright, brown and yellow, grey background, blink.
    const uint8_t samples[] = {0x07, 0x0F, 0x1E, 0x4F, 0x6E, 0x70, 0x9E, 0x2A};
    kit::set_cursor(9, 2);
    for (uint8_t attr : samples)
        kit::print_text("\033A%c[%02X]\033A\x1f ", attr, attr);
    kit::set_cursor(11, 2);
    kit::put_plain("blocks: \xB0\xB1\xB2\xDB\xDC\xDF  lines: \xC4\xCD\xB3\xBA\xC5\xCE");
}

static bool signal_at_exit = false;

int main() {
    // Registered before the kit's own handler, so it runs after that one.
    std::atexit([] {
        if (signal_at_exit) raise(SIGINT);
    });
    kit::start_terminal();
    draw_samples();
    std::string keys;
    for (;;) {
        kit::set_cursor(20, 2);
        kit::put_plain(("keys:" + keys).c_str());
        kit::clear_to_eol();
        kit::set_cursor(22, 2);
        uint16_t key_word = kit::read_key();
        char word[8];
        std::snprintf(word, sizeof word, " %04X", key_word);
        if (keys.size() >= 60) keys.erase(0, 5);
        keys += word;
        if (kit::key_char(key_word) == 'q') kit::end_process(0);
        if (kit::key_char(key_word) == 'e') std::exit(3);
        if (kit::key_char(key_word) == 's') {
            signal_at_exit = true;
            kit::end_process(0);
        }
    }
}
