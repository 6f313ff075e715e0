#include "loader/state.h"

namespace loader {

thread_local run_state state;

void reset() {
    state = run_state{};
}

} // namespace loader
