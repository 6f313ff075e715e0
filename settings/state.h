// The settings folder's state, one value with one reset: the settings block as
// read, its decoded values and checksum base, the image path's copy buffer
// and the form engine's windows.
#pragma once

#include "settings/codec.h"
#include "settings/image.h"

#include <cstdint>

namespace settings {

struct state_value {
    // The raw 73 bytes, offsets counted from the first signature byte.
    uint8_t settings_block[settings_block_size] = {};
    // One value per setting; all zero at start-up.
    decoded_settings settings_values = {};
    // The block's byte sum taken right after the block was read and decoded.
    uint8_t checksum_base = 0;
    // Every pass of the image path over an image goes through this buffer.
    uint8_t copy_buffer[copy_buffer_size] = {};
    // The form engine's page window (a kit::window_handle, 0 when none is
    // open) and the window that was active when it was opened.
    int page_window = 0;
    int saved_window = 0;
};
extern state_value state;

// The state before any image is read.
void reset_state();

} // namespace settings
