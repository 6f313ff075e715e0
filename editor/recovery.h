// The recovery file "QN____QN.CHG": when the editor ends without saving while
// settings differ from the image as opened (an error, the module builder's
// own exits, SIGHUP, SIGTERM), those settings are left in the current
// directory as a changes file of `bioscfg apply`, and the last line on
// standard error says how to get them back. "Quit without saving?" answered
// Yes, and every other normal exit, leave none.
//
// The file's text is prepared before every key wait (every change comes from
// a key), so that a signal handler only writes what is ready (kit::set_ending_file).
//
// May call: kit/ (ending file, key-wait hook, files) and the editor's changes.
#pragma once

#include "editor/changes.h"

#include <string>
#include <vector>

constexpr const char* recovery_file_name = "QN____QN.CHG";

// From now on, with the settings as opened kept: the working copy of
// `source_name` is made, and its changes are kept if the run ends unsaved.
void start_recovery(const std::string& source_name);
// The normal exit: nothing is kept, and a file an earlier run left in this
// directory goes (this run held the working copy, so no other run is writing it).
void end_recovery();

// The changes file: a comment naming the source and the command that takes
// it back, one "key = value" line per changed setting, and a comment for
// each module replaced (a changes file holds settings only).
std::string recovery_text(const std::string& source_name,
                          const std::vector<changed_setting>& changes,
                          const std::vector<replaced_module>& modules);
// "bioscfg apply SOURCE OUT QN____QN.CHG", the source quoted for a shell
// where it needs it.
std::string recovery_command(const std::string& source_name);
