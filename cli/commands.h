// The rows of bioscfg's command table (one file each) and what several of
// them share.
#pragma once

#include "cli/changes.h"
#include "cli/command.h"

#include <string>
#include <vector>

namespace cli {

extern const command list_command, get_command, set_command, apply_command, diff_command,
    options_command, modules_command, extract_command, logo_command, video_command, check_command;

// OUT of a command that writes one: `image` itself with --in-place, else the
// first of `rest`, taken from it; a usage failure when it is missing.
std::string take_output(std::vector<std::string>& rest, bool in_place, const std::string& image,
                        const char* command);

// Writes `out`: `image` with `changes` made, as the editor saves it.
void write_changes(const std::string& image, const std::string& out, bool in_place,
                   const std::vector<setting_change>& changes);

} // namespace cli
