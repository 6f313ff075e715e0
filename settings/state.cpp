#include "settings/state.h"

namespace settings {

state_value state;

void reset_state() {
    state = state_value{};
}

} // namespace settings
