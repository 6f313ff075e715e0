#include "modules/state.h"

namespace modules {

state_value state;

void reset_state() {
    state = state_value{};
}

} // namespace modules
