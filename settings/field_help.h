// What F1 says about a field of a setup page besides the keys: its bioscfg
// key, the values it takes and where it lives in the settings block, so that
// the editor and the command line share one vocabulary.
//
// May call: the codec, the page tables, the setting keys, the field texts.
#pragma once

#include "settings/field_record.h"

#include <string>
#include <utility>
#include <vector>

// ("bioscfg key", "summary_screen"), ("Values", "Disabled, Enabled") or
// ("Values", "0h to FFFh, 3 hexadecimal digits"), ("Block", "byte 15, bit 3"),
// long texts wrapped onto lines with an empty first column. None for a text
// field or a field of no page.
std::vector<std::pair<std::string, std::string>> field_help(const field_record& field);
