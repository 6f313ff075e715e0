#include "editor/editor.h"

namespace editor {

state_value state;

void reset_state() {
    state = state_value{};
}

} // namespace editor
