// How the terminal back end shows a PC attribute byte, by what the terminal
// can show: 256 colours (the VGA palette's own values, as near as the
// 256-colour palette comes), 16 colours, 8 colours with bright as bold, or
// none (as a PC's monochrome adapter: a light grey background as reverse
// video, bright as bold, every other colour plain, and yellow, the colour
// every screen picks its hot-key letters and notes out with, underlined).
// With 8 colours a bright colour on its own dark one (bright white on light
// grey, the main menu's bar) would be bold on the same colour, unreadable on
// many terminals: it is drawn black on a light background, white on a dark one.
#pragma once

#include <cstdint>

namespace kit::detail {

enum class colour_depth { mono, eight, sixteen, palette256 };

struct cell_style {
    int fg = -1, bg = -1; // terminal colour numbers; -1 on a monochrome terminal
    bool bold = false, blink = false, reverse = false, underline = false;
};

colour_depth depth_for(int colours, int pairs);
cell_style style_of(uint8_t attr, colour_depth depth);
// The entry of the 256-colour palette's fixed part (16-255: the 6x6x6 cube
// and the grey ramp) nearest to an RGB colour; entries 0-15 are left out, as
// each terminal sets them its own way.
int nearest_256(int red, int green, int blue);

} // namespace kit::detail
