#include "modules/state.h"

namespace modules {

state_value state;

void reset_state() {
    state.builder = builder_state{};
    state.stop = module_stop{};
}

} // namespace modules
