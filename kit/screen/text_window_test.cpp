// The text window: the lines it shows, scrolling when they do not fit, any
// other key closing it with the screen, cursor and active window as before.
#include "kit/screen/screen.h"

#include <gtest/gtest.h>

namespace {

using namespace kit::key;

// Each test starts from one borderless full-screen window with text in it and the cursor away from
// the corner, so that anything a popup fails to give back shows.
struct text_window : testing::Test {
    void SetUp() override {
        kit::start_headless();
        kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
        kit::put_text("the screen beneath");
        kit::set_cursor(3, 4);
        before = kit::screen_text();
    }
    void expect_given_back() {
        EXPECT_EQ(kit::screen_text(), before);
        int row, col;
        kit::get_cursor(row, col);
        // Row and column are packed into one number: 3 * 100 + 4 = 304, the cursor SetUp placed.
        EXPECT_EQ(row * 100 + col, 304);
        EXPECT_NE(kit::active_window(), 0);
    }
    // The window's rows as shown while its key wait runs out of keys.
    std::string shown_after(std::initializer_list<uint16_t> keys,
                            const std::vector<std::string>& lines) {
        kit::push_keys(keys);
        std::string screen;
        try {
            kit::show_text_window("[ T ]", lines);
        } catch (const kit::out_of_keys&) {
            // The exception leaves show_text_window before close_popup runs, so the popup is still
            // on the screen here.
            screen = kit::screen_text();
        }
        kit::start_headless();
        return screen;
    }
    std::string before;
};

TEST_F(text_window, short_lines_close_on_any_key) {
    // Two lines fit, so the last possible first line is 2 - 2 = 0 and even Down closes instead of
    // scrolling.
    for (uint16_t key : {uint16_t('x'), down, esc}) {
        kit::push_keys({key});
        kit::show_text_window("[ T ]", {"one", "two"});
        expect_given_back();
    }
    std::string shown = shown_after({}, {"one", "two"});
    EXPECT_NE(shown.find("[ T ]"), std::string::npos);
    EXPECT_NE(shown.find("\xB3 one "), std::string::npos);
    EXPECT_NE(shown.find("Any key closes this window."), std::string::npos);
}

TEST_F(text_window, long_lines_scroll) {
    // With 25 screen rows the popup shows 17 lines: 0 to 16 at first, 2 to 18 after two Downs, 23
    // to 39 after End.
    std::vector<std::string> lines;
    lines.reserve(40);
    for (int i = 0; i < 40; ++i)
        lines.push_back("line " + std::to_string(i));
    auto first_row_shows = [](const std::string& screen, const std::string& line) {
        return screen.find("\xB3 " + line + " ") != std::string::npos;
    };
    std::string shown = shown_after({}, lines);
    EXPECT_TRUE(first_row_shows(shown, "line 0"));
    EXPECT_FALSE(first_row_shows(shown, "line 17"));
    EXPECT_NE(shown.find("Up, Down, PgUp, PgDn: more."), std::string::npos);
    EXPECT_TRUE(first_row_shows(shown_after({down, down}, lines), "line 18"));
    EXPECT_FALSE(first_row_shows(shown_after({down, down}, lines), "line 1 "));
    EXPECT_TRUE(first_row_shows(shown_after({end}, lines), "line 39"));
    EXPECT_TRUE(first_row_shows(shown_after({end, page_up, home}, lines), "line 0"));
    // shown_after ends with a bare headless start, so the window beneath must be set up again.
    SetUp();
    kit::push_keys({end, up, 'q'});
    kit::show_text_window("[ T ]", lines);
    expect_given_back();
}

} // namespace
