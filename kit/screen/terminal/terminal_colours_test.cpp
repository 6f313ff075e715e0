/*
 * Pins the colour mapping to exact numbers: the nearest palette entries, the style of chosen
 * attributes at each depth, and the depth picked from a terminal's counts. The style table depends
 * on the palette results, since its 256-colour rows expect entries such as 231 and 248.
 */
#include "kit/screen/terminal/terminal_colours.h"

#include <gtest/gtest.h>

namespace {

using kit::detail::cell_style;
using kit::detail::colour_depth;
using kit::detail::nearest_256;
using kit::detail::style_of;

TEST(terminal_colours, nearest_entries_of_the_256_colour_palette) {
    EXPECT_EQ(nearest_256(0, 0, 0), 16);
    // 231 is the cube's last entry, 16 + 215; the grey ramp stops at 238 per component and can't
    // reach white.
    EXPECT_EQ(nearest_256(255, 255, 255), 231);
    // Squared distances: 3 * 2 * 2 = 12 for the grey against 3 * 5 * 5 = 75 for the cube.
    EXPECT_EQ(nearest_256(170, 170, 170), 248); // grey ramp 168 beats the cube's 175
    EXPECT_EQ(nearest_256(85, 85, 85), 240);    // grey ramp 88
    EXPECT_EQ(nearest_256(0, 0, 170), 19);      // cube (0, 0, 175)
    // 130 is 16 + 3 * 36 + 1 * 6 + 0.
    EXPECT_EQ(nearest_256(170, 85, 0), 130);    // brown: cube (175, 95, 0)
}

struct style_case {
    uint8_t attr;
    colour_depth depth;
    // Rows fill this in the order fg, bg, bold, blink, reverse, underline; a row that stops early
    // expects the rest to be false.
    cell_style want;
};

TEST(terminal_colours, attributes_by_what_the_terminal_shows) {
    const style_case cases[] = {
        // The main menu's bar: bright white on light grey keeps its contrast.
        {0x7F, colour_depth::palette256, {231, 248, false, false, false}},
        {0x1E, colour_depth::palette256, {227, 19, false, false, false}},
        {0x1E, colour_depth::sixteen, {11, 4, false, false, false}},
        {0x4F, colour_depth::eight, {7, 1, true, false, false}},
        {0x9E, colour_depth::eight, {3, 4, true, true, false}},
        // Bright on its own colour: black on a light background, white on a dark one.
        {0x7F, colour_depth::eight, {0, 7, false, false, false}},
        {0x19, colour_depth::eight, {7, 4, false, false, false}},
        {0x77, colour_depth::eight, {7, 7, false, false, false}},
        // A monochrome adapter: light grey backgrounds reversed, bright bold, the rest plain.
        {0x70, colour_depth::mono, {-1, -1, false, false, true}},
        {0x7F, colour_depth::mono, {-1, -1, true, false, true}},
        {0x1F, colour_depth::mono, {-1, -1, true, false, false}},
        {0x1B, colour_depth::mono, {-1, -1, true, false, false}},
        {0x1E, colour_depth::mono, {-1, -1, true, false, false, true}}, // hot-key letters
        {0x46, colour_depth::mono, {-1, -1, false, false, false}},
        {0x4E, colour_depth::mono, {-1, -1, true, false, false, true}},
        {0x07, colour_depth::mono, {-1, -1, false, false, false}},
        {0x87, colour_depth::mono, {-1, -1, false, true, false}},
    };
    for (const style_case& c : cases) {
        cell_style got = style_of(c.attr, c.depth);
        // A failed EXPECT doesn't stop the loop, so the trace names the row. The casts are needed
        // because a uint8_t would print as a character and an enum class doesn't print by itself.
        SCOPED_TRACE(testing::Message()
                     << "attribute 0x" << std::hex << int(c.attr) << " depth " << int(c.depth));
        // cell_style has no equality operator, so a new field needs its own line here or it goes
        // unchecked.
        EXPECT_EQ(got.fg, c.want.fg);
        EXPECT_EQ(got.bg, c.want.bg);
        EXPECT_EQ(got.bold, c.want.bold);
        EXPECT_EQ(got.blink, c.want.blink);
        EXPECT_EQ(got.reverse, c.want.reverse);
        EXPECT_EQ(got.underline, c.want.underline);
    }
}

TEST(terminal_colours, depth_from_colours_and_pairs) {
    EXPECT_EQ(kit::detail::depth_for(256, 65536), colour_depth::palette256);
    // 88 colours are too few for the 256-colour palette, though the pairs would do.
    EXPECT_EQ(kit::detail::depth_for(88, 7744), colour_depth::sixteen);
    // 64 pairs, 8 by 8, is the least that still gives colour.
    EXPECT_EQ(kit::detail::depth_for(8, 64), colour_depth::eight);
    EXPECT_EQ(kit::detail::depth_for(-1, -1), colour_depth::mono);
}

} // namespace
