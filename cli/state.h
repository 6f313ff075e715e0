// What one run of bioscfg holds between its steps, in one value with one
// reset: the image read last and the files made on the way to OUT.
#pragma once

#include "settings/image.h"

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>

namespace cli {

struct run_state {
    FILE* source = nullptr;      // the image read last, open for reading
    std::string source_name;     // its name as given
    uint32_t block_offset = 0;   // where its settings block lies
    output_file working_copy;    // a placement's copy of the image, beside OUT
    std::string private_folder;  // the run's own temporary folder, "" until made
    std::istream* in = nullptr;  // standard input: an IMAGE or FILE named "-"
    std::ostream* out = nullptr; // standard output: an OUT named "-"
    std::string input_copy;      // standard input as an image, "" until read
};
extern run_state state;

// Closes the image, removes a working copy and the private folder with what
// it holds: the state before any run.
void reset_state();

} // namespace cli
