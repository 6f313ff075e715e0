// The back end in use; headless until start_terminal() is called, so code
// that draws before any start-up (tests) has a screen to draw on.
#include "kit/screen/state.h"

#include <cstdlib>

namespace kit {
namespace detail {
static uint16_t no_keys() {
    throw out_of_keys{};
}
static bool none_waiting() {
    return false;
}
static void nothing() {}
backend current = {no_keys, none_waiting, nothing, nothing, nothing};
} // namespace detail

void end_process(int status) {
    detail::current.give_back();
    std::exit(status);
}

} // namespace kit
