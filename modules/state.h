// The module builder's state: what a build and its compressor keep between
// their steps, one value with one reset.
#pragma once

#include "modules/module_file.h"

namespace modules {

struct state_value {
    module_stop stop; // the last build's stop; status 0 when it had none
};
extern state_value state;

// The state before any build.
void reset_state();

} // namespace modules
