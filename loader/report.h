// The run's report (--report FILE): one JSON document for the whole run, the
// production record a station keeps for every board. It names the burner and
// the image (name, size, sha256) and holds one object per port, in the order
// the ports were given: the exit status, flashed or not, the blocks and
// packets taken and the NAKs of each stage, the run's length in seconds, the
// time of each step, the target's text and the last line.
#pragma once

#include "loader/state.h"

#include <cstdint>
#include <string>
#include <vector>

struct file_facts {
    std::string name;
    uint64_t size = 0;
    std::string sha256;
};
file_facts facts_of_file(const char* name);

// One board's run as the report keeps it.
struct board_run {
    std::string port;
    int exit_status = 1;
    int32_t image_packets = 0; // packets the burner took
    run_record record;
};

std::string report_json(const file_facts& burner, const file_facts& image,
                        const std::vector<board_run>& runs, int exit_status);

// Writes the text to a new file beside `path`, then renames it into place, so
// that the path holds a whole report or what it held before; "-" is
// standard output. On failure, says why in `error`.
bool write_report(const std::string& path, const std::string& text, std::string& error);

// A JSON string literal of the bytes, quotes included; bytes that are not
// printable ASCII as \u00XX, so that any text of the line stays valid JSON.
std::string json_string(const std::string& bytes);
