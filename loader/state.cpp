/*
 * Holds each thread's run state and stamps its record with step times and the phase, which a live
 * view also receives.
 */
#include "loader/state.h"

namespace loader {

thread_local state_value state;

void reset_state() {
    // This clears the port and the view too, so they are set afterwards.
    state = state_value{};
}

int64_t run_ms() {
    return static_cast<int64_t>(state.port->clock_ms() - state.record.start_ms);
}

void reached(run_step step) {
    int64_t& at = state.record.at[static_cast<size_t>(step)];
    if (at < 0) at = run_ms();
}

void enter_phase(run_phase phase) {
    state.record.phase = phase;
    if (state.view != nullptr) state.view->phase = static_cast<int>(phase);
}

} // namespace loader
