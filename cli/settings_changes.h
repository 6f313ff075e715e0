// The settings of one image against another's, in the forms that scripts
// keep: the lines `apply` takes (a minimal profile, or a diff to replay), and
// one JSON object per differing setting.
#pragma once

#include "cli/settings_view.h"

#include <iosfwd>
#include <nlohmann/json.hpp>
#include <vector>

// For each setting whose raw value differs between `from` and `to` (the
// same keys, in page order): `to`'s line of `bioscfg list`, which `apply`
// given the image of `from` turns into `to`'s value. A value apply cannot
// write there ("???", a hex value wider than its page, a text that names
// another of several equal options) goes out as a '#' comment instead,
// "# KEY: VALUE (raw N) cannot be written by apply". Returns how many differ.
int print_changes(std::ostream& out, const std::vector<shown_setting>& from,
                  const std::vector<shown_setting>& to);

// {"key", "page", "label", "value_a", "value_b", "raw_a", "raw_b"} for each
// setting whose raw value differs.
nlohmann::ordered_json settings_differences(const std::vector<shown_setting>& a,
                                            const std::vector<shown_setting>& b);
