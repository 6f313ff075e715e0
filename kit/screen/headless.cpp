// The headless back end: keys come from queues filled by the test, cells are
// read back through screen_text() and cell_at().
#include "kit/screen/scan_codes.h"
#include "kit/screen/state.h"

#include <deque>

namespace kit {
using namespace detail;

// Keys already typed when the program looks (dropped by discard_keys), and
// keys the test types one by one as the program waits for them.
static std::deque<uint16_t> typed_ahead, to_type;

static uint16_t headless_read_key() {
    std::deque<uint16_t>& from = typed_ahead.empty() ? to_type : typed_ahead;
    if (from.empty()) throw out_of_keys{};
    uint16_t key_word = from.front();
    from.pop_front();
    return key_word;
}

static bool headless_key_waiting() {
    return !typed_ahead.empty() || !to_type.empty();
}
static void headless_discard_keys() {
    typed_ahead.clear();
}
void start_headless() {
    state.current.give_back();
    typed_ahead.clear();
    to_type.clear();
    reset_state(
        {headless_read_key, headless_key_waiting, headless_discard_keys, do_nothing, do_nothing});
    clear_ending_file();
}

void push_keys(std::initializer_list<uint16_t> keys) {
    to_type.insert(to_type.end(), keys);
}

void push_typeahead(std::initializer_list<uint16_t> keys) {
    typed_ahead.insert(typed_ahead.end(), keys);
}

void push_text(const char* text) {
    for (const char* p = text; *p; ++p)
        to_type.push_back(char_key(*p));
}

} // namespace kit
