// The module builder's state: what a build and its compressor keep between
// their steps, one value with one reset.
#pragma once

#include "modules/module_file.h"

namespace modules {

// What the builder's steps share within one build (module_builder.h).
struct builder_state {
    uint16_t name_errors = 0; // name errors of the current build
    // The builder's header as the current build has made it.
    uint8_t module_header[module_header_size] = {};
    // The input began with a module header of its own (and is longer than one).
    bool has_signature = false;
};

// What the compressor's files share (compressor_internal.h): the window with
// the longest match at its position, and the bit writer's pending bits.
struct compressor_state {
    uint8_t* text = nullptr;   // kTextSize bytes, allocated once; current string at text[pos]
    int pos = 0;               // 8192 .. 16383
    int matchpos = 0;          // source of the longest match, pos - 8192 .. pos - 1
    int16_t matchlen = 0;      // length of the longest match
    uint64_t pending_bits = 0; // bits not yet in a byte: its low pending_count bits
    int pending_count = 0;     // 0 .. kEmitBits - 1 between calls
};

struct state_value {
    builder_state builder;
    compressor_state compressor;
    module_stop stop; // the last build's stop; status 0 when it had none
};
extern state_value state;

// The state before any build. The compressor's window stays allocated: every
// compression starts its own window, matches and bits over.
void reset_state();

} // namespace modules
