// The settings of the image read last, as bioscfg prints them: one line per
// setting, "KEY<tab>PAGE<tab>LABEL<tab>VALUE", in page order. LABEL is the
// page's label as stored (a leading blank marks a line under a heading); VALUE
// is what the page shows, without the blanks that pad it to its field
// ("Enabled", "1Fh"), "???" for a value that names no option.
#pragma once

#include "settings/setting_keys.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct shown_setting {
    const setting_key* key;
    uint16_t raw; // the value of settings_values: option index or number
    std::string text;
};

// Every setting of `settings_values`, in page order.
std::vector<shown_setting> shown_settings();

void print_list(std::ostream& out, const std::vector<shown_setting>& settings);
// The same as one JSON document: {"image": ..., "settings": [{"page", "label",
// "key", "value", "raw", and "options" or "hex_digits"}, ...]}.
void print_list_json(std::ostream& out, const std::string& image,
                     const std::vector<shown_setting>& settings);
// "KEY<tab>PAGE<tab>LABEL<tab>VALUE_A<tab>VALUE_B" for each setting whose
// value differs, each value followed by " (raw N)" when both read the same
// ("???", "! Invalid !"); returns how many differ.
int print_diff(std::ostream& out, const std::vector<shown_setting>& a,
               const std::vector<shown_setting>& b);
