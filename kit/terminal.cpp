// Terminal back end (ncursesw): not wired up yet.
#include "kit/state.h"

#include <cstdio>
#include <cstdlib>

namespace kit {
void start_terminal() {
    std::fprintf(stderr, "the terminal back end is not available yet\n");
    std::exit(1);
}
} // namespace kit
