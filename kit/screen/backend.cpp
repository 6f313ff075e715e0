// The kit's state value, with the back end in use; that back end is the one
// that shows nothing until a back end starts.
#include "kit/screen/state.h"

#include <cstdlib>

namespace kit {
namespace detail {
uint16_t read_no_key() {
    throw out_of_keys{};
}
bool no_key_waiting() {
    return false;
}
void do_nothing() {}

state_value state;

void reset_state(const backend& in_use) {
    state = state_value{};
    state.current = in_use;
    clear_screen(0x07);
    reset_hot_keys();
}
} // namespace detail

void end_process(int status) {
    detail::state.current.give_back();
    std::exit(status);
}

} // namespace kit
