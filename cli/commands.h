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

// Writes `out`: `image` with `changes` made, as the editor saves it; or with
// `dry_run` prints what would change on `shown` and writes nothing. Returns
// the status: status_ok, or with `dry_run` status_would_change when
// anything would.
int write_changes(const std::string& image, const std::string& out, bool in_place,
                  const std::vector<setting_change>& changes, bool dry_run, std::ostream& shown);

// The flag --dry-run of the commands that write.
inline void dry_run_flag(CLI::App& sub, bool& into) {
    sub.add_flag("--dry-run", into,
                 "print what would change (status 1 if anything), write nothing");
}

} // namespace cli
