// Drawing and editing single fields on a page window.
#include "settings/form/form.h"
#include "settings/form/form_test_screen.h"
#include "settings/state.h"

#include <cstring>

namespace {

using namespace form_test;
using kit::key::backspace, kit::key::down, kit::key::end, kit::key::enter, kit::key::esc,
    kit::key::home, kit::key::left, kit::key::right, kit::key::up;

const char* const letters[] = {"Alpha", "beta", "Bravo", "Charlie", "alto", nullptr};
constexpr int letters_width = 7; // "Charlie"

uint16_t value = 0;
const field_record option_rec = {option_field, 2, 1, 20, "Letters:", letters, &value};
const field_record hex_rec = {hex_field, 5, 1, 20, "Number:", nullptr, &value};
const field_record text_rec = {text_field, 7, 3, 0, "A line of text", nullptr, nullptr};

// Opens a page window holding the field, leaves it active.
class form_field : public form_screen {
  protected:
    void open_page(const field_record& field, uint16_t start, int hex_digits = 3) {
        value = start;
        draw_page({"", &field, 1, 0, hex_digits}, page_window_refused);
        kit::activate_window(settings::state.page_window);
    }
};

struct drawn_case {
    const field_record* field;
    int digits;
    uint16_t value;
    const char* shown;
};

TEST_F(form_field, draws_label_and_value_at_their_columns) {
    const drawn_case cases[] = {
        {&option_rec, 3, 3, "Charlie"},  {&option_rec, 3, 5, "???"}, // one past the list
        {&option_rec, 3, 0xFFFF, "???"}, {&hex_rec, 3, 0x1F, " 1Fh"}, {&hex_rec, 4, 0x1F, "  1Fh"},
        {&hex_rec, 3, 0x1234, "1234h"},  {&hex_rec, 4, 0, "   0h"},
    };
    for (const drawn_case& c : cases) {
        open_page(*c.field, c.value, c.digits);
        snapshot s = take_snapshot();
        int row = page_row(c.field->row), label = page_col(c.field->label_col);
        int at = page_col(c.field->value_col), length = static_cast<int>(strlen(c.shown));
        EXPECT_EQ(s.text(row, label, strlen(c.field->label)), c.field->label);
        EXPECT_TRUE(s.all_attr(row, label, strlen(c.field->label), 0x1F));
        EXPECT_EQ(s.text(row, at, length + 1), std::string(c.shown) + ' ') << c.shown;
        EXPECT_TRUE(s.all_attr(row, at, length, 0x1B)) << c.shown;
        close_page();
    }
}

TEST_F(form_field, text_field_is_drawn_in_yellow_and_never_edited) {
    draw_page({"", &text_rec, 1, 0, 0}, page_window_refused);
    kit::activate_window(settings::state.page_window);
    snapshot s = take_snapshot();
    EXPECT_EQ(s.text(page_row(7), page_col(3), 14), "A line of text");
    EXPECT_TRUE(s.all_attr(page_row(7), page_col(3), 14, 0x1E));
    EXPECT_EQ(edit_field(text_rec, 0), form_next); // no key is read
}

struct pick_case {
    uint16_t start;
    std::vector<uint16_t> keys;
    uint16_t chosen;
    int status;
};

TEST_F(form_field, picker_keys) {
    const pick_case cases[] = {
        {0, {left, enter}, 0, form_next}, // stops at the first
        {4, {right, down}, 4, form_next}, // stops at the last
        {2, {home, up}, 0, form_prev},    //
        {0, {end, esc}, 4, form_leave},   // Esc keeps the shown option
        {0, {right, right, left, esc}, 1, form_leave},
        {0, {'b', enter}, 1, form_next},      // first letter, either case
        {1, {'B', enter}, 2, form_next},      // searches after the shown one
        {2, {'a', enter}, 4, form_next},      //
        {4, {'A', enter}, 0, form_next},      // wraps to the start
        {3, {'z', '?', enter}, 3, form_next}, // no match: ignored
        {9, {enter}, 0, form_next},           // out of range: starts on option 0
    };
    for (const pick_case& c : cases) {
        open_page(option_rec, c.start);
        for (uint16_t k : c.keys)
            kit::push_keys({k});
        EXPECT_EQ(edit_field(option_rec, 0), c.status) << "start " << c.start;
        EXPECT_EQ(value, c.chosen) << "start " << c.start;
        snapshot s = take_snapshot();
        int row = page_row(option_rec.row), at = page_col(option_rec.value_col);
        EXPECT_EQ(s.text(row, at, strlen(letters[c.chosen])), letters[c.chosen]);
        EXPECT_TRUE(s.all_attr(row, at, strlen(letters[c.chosen]), 0x70));
        close_page();
    }
}

TEST_F(form_field, picker_is_one_row_as_wide_as_the_longest_option_and_restores_what_it_covered) {
    open_page(option_rec, 3); // "Charlie" drawn, then the picker shows "beta" over it
    kit::push_keys({left, left, probe, esc});
    edit_field(option_rec, 0);
    int row = page_row(option_rec.row), at = page_col(option_rec.value_col);
    const snapshot& during = snapshots.at(0);
    EXPECT_EQ(during.text(row, at, letters_width + 1), "beta    ");
    EXPECT_TRUE(during.all_attr(row, at, letters_width, 0x70));
    EXPECT_FALSE(during.all_attr(row, at + letters_width, 1, 0x70));
    EXPECT_TRUE(during.all_attr(row - 1, at, letters_width, 0x1F)); // one row only
    // Closed: the cells under it are back, "beta" is written over "Charlie".
    snapshot after = take_snapshot();
    EXPECT_EQ(after.text(row, at, letters_width), "betalie");
    EXPECT_TRUE(after.all_attr(row, at + 4, 3, 0x1B));
}

struct entry_case {
    int digits;
    uint16_t start;
    std::vector<uint16_t> keys;
    uint16_t stored;
    int status;
};

TEST_F(form_field, hex_entry_keys) {
    const entry_case cases[] = {
        {3, 0xABC, {'1', 'f', enter}, 0x1F, form_next},
        {3, 0xABC, {'1', '2', esc}, 0x12, form_leave}, // Esc keeps the digits typed
        {3, 0xABC, {'7', up}, 7, form_prev},
        {3, 0xABC, {enter}, 0xABC, form_next}, // nothing typed: unchanged
        {4, 0xABC, {esc}, 0xABC, form_leave},
        {3, 0, {'1', '2', '3', '4', down}, 0x123, form_next}, // three positions only
        {4, 0, {'F', 'f', 'F', 'f', enter}, 0xFFFF, form_next},
        {3, 9, {'g', ' ', '1', backspace, '2', enter}, 2, form_next},
        {3, 9, {backspace, backspace, enter}, 9, form_next},
    };
    for (const entry_case& c : cases) {
        open_page(hex_rec, c.start, c.digits);
        for (uint16_t k : c.keys)
            kit::push_keys({k});
        EXPECT_EQ(edit_field(hex_rec, c.digits), c.status) << c.digits << " " << c.stored;
        EXPECT_EQ(value, c.stored) << c.digits << " " << c.stored;
        close_page();
    }
}

TEST_F(form_field, hex_entry_highlights_the_value_and_echoes_over_it) {
    for (int digits : {3, 4}) {
        snapshots.clear();
        open_page(hex_rec, 0xABC, digits);
        kit::push_keys({probe, '5', probe, backspace, probe, enter});
        edit_field(hex_rec, digits);
        int row = page_row(hex_rec.row), at = page_col(hex_rec.value_col);
        const snapshot& highlighted = snapshots.at(0);
        EXPECT_TRUE(highlighted.all_attr(row, at, digits + 1, 0x70)) << digits;
        EXPECT_FALSE(highlighted.all_attr(row, at + digits + 1, 1, 0x70)) << digits;
        std::string drawn = digits == 3 ? "ABCh" : " ABCh";
        EXPECT_EQ(snapshots.at(1).text(row, at, digits + 1), "5" + drawn.substr(1));
        EXPECT_EQ(snapshots.at(2).text(row, at, digits + 1), " " + drawn.substr(1));
        close_page();
    }
}

// A three-digit page still shows four digits of a larger value: a shorter
// one drawn after it blanks the rest of the field ("C80h ", not "C80hh").
TEST_F(form_field, shorter_hex_value_leaves_no_tail_of_the_longer_one) {
    for (int digits : {3, 4}) {
        open_page(hex_rec, 0xD000, digits);
        kit::push_keys({'C', '8', '0', enter});
        edit_field(hex_rec, digits);
        draw_field(hex_rec, digits);
        snapshot s = take_snapshot();
        int row = page_row(hex_rec.row), at = page_col(hex_rec.value_col);
        EXPECT_EQ(s.text(row, at, 6), digits == 3 ? "C80h  " : " C80h ") << digits;
        close_page();
    }
}

TEST_F(form_field, hex_entry_shows_the_cursor_while_digits_are_typed) {
    for (bool hidden : {true, false}) {
        snapshots.clear();
        hidden ? kit::hide_cursor() : kit::show_cursor();
        open_page(hex_rec, 0);
        kit::push_keys({probe, enter});
        edit_field(hex_rec, 3);
        EXPECT_FALSE(snapshots.at(0).cursor_hidden);
        EXPECT_EQ(kit::cursor_hidden(), hidden); // left as it was
        close_page();
    }
}

TEST_F(form_field, alt_x_stays_live_in_picker_and_entry) {
    open_page(option_rec, 0);
    kit::push_keys({kit::key::alt_x, right, enter});
    EXPECT_EQ(edit_field(option_rec, 0), form_next);
    EXPECT_EQ(value, 1);
    close_page();
    open_page(hex_rec, 0);
    kit::push_keys({'5', kit::key::alt_x, '6', enter});
    EXPECT_EQ(edit_field(hex_rec, 3), form_next);
    EXPECT_EQ(value, 0x56);
    EXPECT_EQ(alt_x_count, 2);
}

TEST_F(form_field, field_that_cannot_be_edited_keeps_its_value_and_ends_the_loop) {
    // Without any window, neither input can run.
    kit::close_all_windows();
    value = 3;
    EXPECT_EQ(edit_field(option_rec, 0), kit::no_window_open);
    EXPECT_EQ(edit_field(hex_rec, 3), kit::no_window_open);
    EXPECT_EQ(value, 3);
    // A picker that would reach past the screen's edge cannot open; the edit
    // loop then ends at once, as after Esc.
    base = kit::open_window(0, 0, 24, 79, kit::border_none, 0x1F, 0x1F);
    const field_record edge = {option_field, 0, 0, 70, "Edge:", letters, &value};
    const setup_page edge_page = {"", &edge, 1, 0, 0};
    draw_page(edge_page, page_window_refused);
    run_page(edge_page);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(kit::active_window(), base);
}

} // namespace
