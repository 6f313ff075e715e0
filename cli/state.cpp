#include "cli/state.h"

#include "kit/files/files.h"

namespace cli {

run_state state;

void reset_state() {
    if (state.source) kit::dos_fclose(state.source);
    discard_output(state.working_copy);
    state = run_state{};
}

} // namespace cli
