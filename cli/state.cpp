#include "cli/state.h"

#include "kit/files/files.h"

namespace cli {

run_state state;

void reset_state() {
    if (state.source) kit::dos_fclose(state.source);
    discard_output(state.working_copy);
    if (!state.private_folder.empty()) kit::remove_private_directory(state.private_folder);
    state = run_state{};
}

} // namespace cli
