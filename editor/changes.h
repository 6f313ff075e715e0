// What this run has changed: the settings that differ from the image as it
// was opened, and the logo and video modules replaced. The changes window
// (F2) shows them; the recovery file keeps the settings when the editor ends
// without saving.
//
// May call: settings/ (codec, page tables, setting keys, field texts).
#pragma once

#include "settings/setting_keys.h"

#include <cstdint>
#include <string>
#include <vector>

struct changed_setting {
    const setting_key* key;           // its page and field
    std::string old_value, new_value; // as the page shows them, without the padding
};

// Takes the settings as the image was opened; what differs from them later
// is a change. Run once the working copy's settings block has been read.
void keep_opened_settings();
// Every setting that differs now, in page order.
std::vector<changed_setting> changed_settings();

struct replaced_module {
    std::string area; // "Logo" or "Video"
    uint32_t expanded_size, compressed_size;
};
// A module placed into the working copy in this run, with the sizes of its
// header; a later one of the same area stands for both.
void note_module_replaced(const replaced_module& module);
const std::vector<replaced_module>& replaced_modules();
