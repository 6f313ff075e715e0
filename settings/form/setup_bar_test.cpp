// The setup bar over the real page tables: drawing, moving between pages, and
// the edit loop's walk through each page's fields.
#include "settings/form/form.h"
#include "settings/form/form_test_screen.h"
#include "settings/pages.h"
#include "settings/state.h"

#include <cstring>
#include <tuple>
#include <vector>

namespace {

using namespace form_test;
using kit::key::end, kit::key::enter, kit::key::esc, kit::key::home, kit::key::left,
    kit::key::right, kit::key::up;

constexpr int bar_row = 1;
// Screen column of each title, in the order of setup_pages.
constexpr int title_cols[setup_page_count] = {7, 13, 23, 35, 40, 56, 68};

int run_bar(const std::vector<uint16_t>& keys) {
    for (uint16_t k : keys)
        kit::push_keys({k});
    return setup_bar(page_window_refused);
}

std::vector<uint16_t> repeat(uint16_t k, int times) {
    return std::vector<uint16_t>(times, k);
}
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Same characters and colours; a blank cell's foreground cannot be seen.
bool same_rows(const snapshot& a, const snapshot& b, int first, int last) {
    for (int row = first; row <= last; ++row)
        for (int col = 0; col < kit::screen_cols; ++col) {
            kit::cell x = a.cells[row][col], y = b.cells[row][col];
            uint8_t seen = x.ch == ' ' ? 0xF0 : 0xFF;
            if (x.ch != y.ch || (x.attr & seen) != (y.attr & seen)) return false;
        }
    return true;
}

int highlighted_title(const snapshot& s) {
    int found = -1;
    for (int i = 0; i < setup_page_count; ++i)
        if (s.all_attr(bar_row, title_cols[i], strlen(setup_pages[i].title), 0x71))
            found = found == -1 ? i : -2;
    return found;
}

using setup_bar = form_screen;

TEST_F(setup_bar, every_page_is_drawn_from_its_table) {
    // Every option at its last entry, every number at 0xABC.
    for (const setup_page& page : setup_pages)
        for (int i = 0; i < page.count; ++i) {
            const field_record& f = page.fields[i];
            if (f.kind == option_field) {
                *f.value = static_cast<uint16_t>(option_count(f.options) - 1);
            } else if (f.kind == hex_field) {
                *f.value = 0xABC;
            }
        }
    run_bar({probe, right, probe, right, probe, right, probe, right, probe, right, probe, right,
             probe, esc});
    ASSERT_EQ(snapshots.size(), size_t(setup_page_count));
    for (int p = 0; p < setup_page_count; ++p) {
        const setup_page& page = setup_pages[p];
        const snapshot& s = snapshots[p];
        SCOPED_TRACE(page.title);
        EXPECT_EQ(s.text(bar_row, title_cols[p], strlen(page.title)), page.title);
        EXPECT_EQ(highlighted_title(s), p);
        EXPECT_EQ(s.cells[0][3].ch, 0xDA); // the bar: single line, blanks in 0x1B
        EXPECT_EQ(s.cells[2][76].ch, 0xD9);
        EXPECT_EQ(s.cells[bar_row][4].attr, 0x1B);
        EXPECT_EQ(s.cells[3][3].ch, 0xD5); // the page: double top and bottom, single sides
        EXPECT_EQ(s.cells[23][76].ch, 0xBE);
        EXPECT_TRUE(s.all_attr(3, 3, 74, 0x1F));
        for (int i = 0; i < page.count; ++i) {
            const field_record& f = page.fields[i];
            int row = page_row(f.row), label = page_col(f.label_col);
            int length = static_cast<int>(strlen(f.label));
            EXPECT_EQ(s.text(row, label, length), f.label);
            EXPECT_TRUE(s.all_attr(row, label, length, f.kind == text_field ? 0x1E : 0x1F));
            if (f.kind == text_field) continue;
            std::string value = f.kind == hex_field ? (page.hex_digits == 3 ? "ABCh" : " ABCh")
                                                    : f.options[*f.value];
            int at = page_col(f.value_col), width = static_cast<int>(value.size());
            EXPECT_EQ(s.text(row, at, width), value) << f.label;
            EXPECT_TRUE(s.all_attr(row, at, width, 0x1B)) << f.label;
        }
    }
    // The quick-select 'e' is the second letter of "Memory Windows".
    EXPECT_EQ(snapshots[0].cells[bar_row][title_cols[4] + 1].attr, 0x1E);
    EXPECT_EQ(snapshots[0].cells[bar_row][title_cols[4]].attr, 0x1F);
}

struct move_case {
    std::vector<uint16_t> keys;
    int page; // highlighted and shown afterwards
};

TEST_F(setup_bar, moves_between_pages_showing_only_the_highlighted_one) {
    // Each page drawn alone, as reference for the page area.
    snapshot alone[setup_page_count];
    for (int p = 0; p < setup_page_count; ++p) {
        draw_page(setup_pages[p], page_window_refused);
        alone[p] = take_snapshot();
        close_page();
    }
    const move_case cases[] = {
        {{}, 0},
        {{left}, 6},
        {{end}, 6},
        {{end, right}, 0},
        {{end, home}, 0},
        {{right, right}, 2},
        {{up, kit::key::down}, 0},
        {{'P', esc}, 3}, // back from the edit loop: title and page stay
        {{'e', esc, right}, 5},
    };
    for (const move_case& c : cases) {
        snapshots.clear();
        EXPECT_EQ(run_bar(c.keys + std::vector<uint16_t>{probe, esc}), -1);
        ASSERT_EQ(snapshots.size(), 1u);
        EXPECT_EQ(highlighted_title(snapshots[0]), c.page) << "page " << c.page;
        EXPECT_TRUE(same_rows(snapshots[0], alone[c.page], 3, 23)) << "page " << c.page;
    }
}

TEST_F(setup_bar, esc_closes_page_and_bar_and_gives_the_screen_back) {
    kit::set_cursor(1, 10);
    kit::put_plain("under the bar");
    snapshot before = take_snapshot();
    EXPECT_EQ(run_bar({right, right, 'P', esc, esc}), -1);
    EXPECT_TRUE(same_rows(take_snapshot(), before, 0, 24));
    EXPECT_EQ(kit::active_window(), base);
}

struct edit_case {
    const char* what;
    std::vector<uint16_t> keys; // the bar's closing Esc is added
    void (*expect)(decoded_settings&);
};

TEST_F(setup_bar, edit_loop_walks_the_fields_of_each_page) {
    const edit_case cases[] = {
        {"m selects Main", {'m', right, esc}, [](decoded_settings& v) { v.diskette_a = 1; }},
        {"Enter selects", {right, enter, right, esc}, [](decoded_settings& v) { v.usb_host = 1; }},
        {"picker Esc keeps the shown option",
         {'M', right, right, esc},
         [](decoded_settings& v) { v.diskette_a = 2; }},
        {"I", {'I', enter, right, esc}, [](decoded_settings& v) { v.serial_a_base = 1; }},
        {"Debug starts on POST Code Port",
         {'D', right, esc},
         [](decoded_settings& v) { v.post_port = 1; }},
        {"Debug Up passes the text lines",
         {'d', up, right, esc},
         [](decoded_settings& v) { v.post_base = 1; }},
        {"PCI left column runs into the right",
         std::vector<uint16_t>{'P'} + repeat(enter, 17) + std::vector<uint16_t>{right, esc},
         [](decoded_settings& v) { v.reserve_mem[3] = 1; }},
        {"PCI wraps to its first field",
         std::vector<uint16_t>{'p'} + repeat(enter, 29) + std::vector<uint16_t>{right, esc},
         [](decoded_settings& v) { v.isa_graphics = 1; }},
        {"Memory Windows: size, base, page, width",
         {'e', '1', enter, '2', enter, '3', enter, right, esc},
         [](decoded_settings& v) {
             v.mem_window[0] = {.base = 2, .size = 1, .page = 3, .width = 1, .flag13 = 0};
         }},
        {"Memory Windows: Up wraps to the last field",
         {'E', up, right, esc},
         [](decoded_settings& v) { v.mem_window[3].width = 1; }},
        {"hex Esc stores and leaves",
         {'e', '1', '2', esc},
         [](decoded_settings& v) { v.mem_window[0].size = 0x12; }},
        {"hex Up stores and moves back",
         {'e', enter, '7', up, '9', esc},
         [](decoded_settings& v) {
             v.mem_window[0].base = 7;
             v.mem_window[0].size = 9;
         }},
        {"IO Windows: Up wraps to the last field",
         {'W', up, right, esc},
         [](decoded_settings& v) { v.io_window[3].size = 1; }},
        {"IO Windows: four digits",
         {'w', right, enter, '1', 'f', 'f', 'f', esc},
         [](decoded_settings& v) {
             v.io_window[0].state = 1;
             v.io_window[0].base = 0x1FFF;
         }},
    };
    for (const edit_case& c : cases) {
        settings::reset_state();
        decoded_settings expected = {};
        c.expect(expected);
        EXPECT_EQ(run_bar(c.keys + std::vector<uint16_t>{esc}), -1) << c.what;
        EXPECT_EQ(memcmp(&settings::state.settings_values, &expected, sizeof expected), 0)
            << c.what;
    }
}

TEST_F(setup_bar, hex_fields_take_the_digits_of_their_page) {
    settings::state.settings_values.mem_window[2].size =
        0x1234; // more than three digits, from the block
    run_bar({'e', '1', 'f', enter, esc, probe, 'W', enter, '1', 'f', enter, esc, probe, esc});
    ASSERT_EQ(snapshots.size(), 2u);
    auto shown = [](const snapshot& s, const field_record& f, int width) {
        return s.text(page_row(f.row), page_col(f.value_col), width);
    };
    EXPECT_EQ(shown(snapshots[0], memory_windows_fields[1], 4), " 1Fh");
    EXPECT_EQ(shown(snapshots[0], memory_windows_fields[11], 5), "1234h");
    EXPECT_EQ(shown(snapshots[1], io_windows_fields[2], 5), "  1Fh");
}

TEST_F(setup_bar, clear_rest_pages_leave_no_tail_of_a_longer_option) {
    settings::state.settings_values.diskette_a = 4; // "1.44 MB"
    settings::state.settings_values.post_port = 2;  // "On-board COM B"
    run_bar({'M', home, esc, probe, 'D', home, esc, probe, esc});
    ASSERT_EQ(snapshots.size(), 2u);
    const field_record& diskette = main_fields[0];
    const field_record& post = debug_fields[4];
    EXPECT_EQ(snapshots[0].text(page_row(diskette.row), page_col(diskette.value_col), 8),
              "NONE    ");
    EXPECT_EQ(snapshots[1].text(page_row(post.row), page_col(post.value_col), 15),
              "Disabled       ");
    EXPECT_EQ(settings::state.settings_values.diskette_a, 0);
    EXPECT_EQ(settings::state.settings_values.post_port, 0);
    // The blanks run to the page's right edge in the value colour, not just
    // over the longest text of the list.
    constexpr int right_edge = 75;
    for (const auto& [shot, field, length] :
         {std::tuple{0, &diskette, 4}, std::tuple{1, &post, 8}}) {
        const int row = page_row(field->row), from = page_col(field->value_col) + length;
        const int blanks = right_edge - from + 1;
        EXPECT_EQ(snapshots[shot].text(row, from, blanks), std::string(blanks, ' '))
            << field->label;
        EXPECT_TRUE(snapshots[shot].all_attr(row, from, blanks, 0x1B)) << field->label;
    }
}

TEST_F(setup_bar, two_column_pages_blank_the_tail_within_the_field_only) {
    settings::state.settings_values.io_window[0].size = 15; // "16", then "1" is chosen
    std::vector<uint16_t> to_size = repeat(enter, 5);
    run_bar(std::vector<uint16_t>{'W'} + to_size + std::vector<uint16_t>{home, esc, probe, esc});
    ASSERT_EQ(snapshots.size(), 1u);
    const field_record& size = io_windows_fields[6];
    const field_record& beside = io_windows_fields[20]; // same row, right column
    ASSERT_EQ(beside.row, size.row);
    const snapshot& s = snapshots[0];
    EXPECT_EQ(s.text(page_row(size.row), page_col(size.value_col), 3), "1  ");
    EXPECT_EQ(s.text(page_row(beside.row), page_col(beside.label_col), strlen(beside.label)),
              beside.label);
    EXPECT_EQ(settings::state.settings_values.io_window[0].size, 0);
}

} // namespace
