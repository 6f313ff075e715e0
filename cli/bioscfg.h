// cli/: bioscfg, the settings and modules of a firmware image from the command
// line, for scripts and build pipelines.
//
// Commands: list, get, set, apply, diff and options over the settings of the
// seven setup pages; modules, extract, logo and video over the logo and video
// areas, each a row of one table (command.h, one file per command). Every
// setting goes by its key (settings/setting_keys.h); values are
// shown and read as the setup pages show them (settings/field_text.h). The
// block is read and the output written through the same code as the editor's,
// so `set` writes the bytes a save in the editor writes for the same edits;
// an output is written to a temporary file and renamed into place only when
// complete, so a failed run leaves the image and an existing output as they
// were.
//
// Every failure is one line on standard error and one of the statuses below.
//
// May call: settings/, modules/, kit/ (files), CLI11, nlohmann-json and the
// C++ standard library. Nothing of the editor, no host call.
#pragma once

#include <iosfwd>

enum bioscfg_status : int {
    status_ok = 0,
    status_settings_differ = 1, // diff: some settings differ
    status_would_change = 1,    // --dry-run: the write would change something
    status_usage = 2,           // the command line is wrong (a short usage follows)
    status_bad_setting = 3,     // unknown key, value not in the list, hex out of range, bad line
    status_no_block = 4,        // no settings block at or after 0x30000, or one cut short
    status_file = 5,            // a file that cannot be read or written
    status_module = 6,          // a module that is absent, cannot be decoded or does not fit
    status_check_failed = 7,    // check: some check does not hold (one line each)
    // A stop of the module builder ends the run with the builder's own
    // status and line: 255 for a file it cannot open or create, or an input
    // that is a header alone; 1 when the compressor runs out of memory.
};

// Runs one command line; reads a changes file "-" from `in`, writes results
// to `out` and failures to `err`. Returns the exit status.
int run_bioscfg(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                std::ostream& err);
