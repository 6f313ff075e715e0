/*
 * Translates a PC attribute byte into the colour numbers and flags a terminal can show. The depth
 * is chosen from the terminal's colour and pair counts, and the attribute is then mapped for that
 * depth: flags alone, a reordering table, or a nearest-colour search. Nothing is kept between
 * calls, so the search runs again for each 256-colour attribute.
 */
#include "kit/screen/terminal/terminal_colours.h"

namespace kit::detail {

namespace {

// Signed components let the differences in nearest_256 go below zero before they are squared.
struct rgb {
    int red, green, blue;
};

// The VGA text palette, in PC colour order (bit 3 bright).
constexpr rgb vga_palette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

// PC colour order (blue, green, cyan, red, ...) -> ANSI order (red, green, yellow, blue, ...).
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

constexpr int light_grey = 7;
constexpr int yellow = 0x0E; // brown, bright
constexpr int ansi_black = 0, ansi_white = 7;

// PC backgrounds dark text reads best on: green, cyan, brown, light grey.
bool light_background(int pc_colour) {
    return pc_colour == 2 || pc_colour == 3 || pc_colour == 6 || pc_colour == light_grey;
}

// Takes 16 to 255 only; a smaller index would read outside levels. For 130, cube is 114, whose
// base-6 digits 3, 1, 0 give (175, 95, 0).
rgb palette_256(int index) {
    if (index >= 232) {
        int grey = 8 + 10 * (index - 232);
        return {grey, grey, grey};
    }
    constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
    int cube = index - 16;
    return {levels[cube / 36], levels[cube / 6 % 6], levels[cube % 6]};
}

int vga_in_256(int pc_colour) {
    const rgb& c = vga_palette[pc_colour];
    return nearest_256(c.red, c.green, c.blue);
}

} // namespace

int nearest_256(int red, int green, int blue) {
    int best = 16;
    // Negative means no entry has been measured yet, so the first one is always taken.
    long best_distance = -1;
    for (int index = 16; index < 256; ++index) {
        rgb c = palette_256(index);
        long distance = long(c.red - red) * (c.red - red) +
                        long(c.green - green) * (c.green - green) +
                        long(c.blue - blue) * (c.blue - blue);
        // The strict comparison keeps the lowest index on a tie.
        if (best_distance < 0 || distance < best_distance) best = index, best_distance = distance;
    }
    return best;
}

colour_depth depth_for(int colours, int pairs) {
    // 256 colours with only 64 pairs fall through to eight. Counts of -1 fail all three tests and
    // end at mono.
    if (colours >= 256 && pairs > 8 * 16) return colour_depth::palette256;
    if (colours >= 16 && pairs > 8 * 16) return colour_depth::sixteen;
    if (colours >= 8 && pairs >= 8 * 8) return colour_depth::eight;
    return colour_depth::mono;
}

cell_style style_of(uint8_t attr, colour_depth depth) {
    // 0x9E splits into foreground 14, background 1 and blink. The background has three bits, so it
    // is never bright and stays within ansi_of_pc.
    int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    cell_style style;
    style.blink = attr & 0x80;
    switch (depth) {
    case colour_depth::mono:
        style.reverse = bg == light_grey;
        style.bold = fg & 8;
        style.underline = fg == yellow;
        break;
    case colour_depth::eight:
        style.fg = ansi_of_pc[fg & 7];
        style.bg = ansi_of_pc[bg];
        style.bold = fg & 8;
        // For 0x7F both low parts are 7, so it becomes black on 7 without bold. 0x77 lacks the
        // bright bit and stays 7 on 7.
        if ((fg & 8) && (fg & 7) == bg) {
            style.fg = light_background(bg) ? ansi_black : ansi_white;
            style.bold = false;
        }
        break;
    case colour_depth::sixteen:
        // The bright bit is added after the reordering: 14 becomes 3 + 8 = 11.
        style.fg = ansi_of_pc[fg & 7] + (fg & 8);
        style.bg = ansi_of_pc[bg];
        break;
    case colour_depth::palette256:
        style.fg = vga_in_256(fg);
        style.bg = vga_in_256(bg);
        break;
    }
    return style;
}

} // namespace kit::detail
