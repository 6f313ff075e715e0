// Changes of settings, from the command line (KEY=VALUE) or from a file: the
// lines of `bioscfg list` (KEY<tab>PAGE<tab>LABEL<tab>VALUE) or plain
// "KEY = VALUE" lines, with blank lines and '#' comments.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

struct setting_change {
    std::string key;
    std::string value;
    std::string where; // "" for an argument, "FILE:LINE" for a line of a file
};

// Each argument must be KEY=VALUE; a failure (status_bad_setting) otherwise.
std::vector<setting_change> changes_from_arguments(const std::vector<std::string>& arguments);
// The changes of a file's text; `name` is the file's name in messages.
std::vector<setting_change> changes_from_text(std::istream& text, const std::string& name);

// Fails with the nearest keys suggested when a change names no setting.
void check_keys(const std::vector<setting_change>& changes);
// Puts each change into `settings_values`, in order, each read against the
// value as it stands then; fails at the first value the key does not take.
void apply_changes(const std::vector<setting_change>& changes);

// Up to three keys nearest to `key`: by edit distance, or the keys it begins.
std::vector<std::string> nearest_keys(std::string_view key);
