// Start-up in its order, then the main menu for ever: every way out of the
// program is one of its exits.
#include "editor/changes_window.h"
#include "editor/editor.h"
#include "editor/find.h"
#include "editor/recovery.h"
#include "kit/screen/screen.h"
#include "settings/form/form.h"

#include <iterator>
#include <string>

namespace {

constexpr uint8_t frame_attr = 0x1F;     // bright white on blue
constexpr uint8_t highlight_attr = 0x1E; // yellow on blue
constexpr uint8_t menu_interior_attr = 0x1B, menu_bar_attr = 0x7F;
constexpr int status_row = 24;

// F2 and F3 work where a setting can be seen or edited.
constexpr unsigned setting_screens =
    kit::screen_bit(kit::key_help::main_menu) | kit::screen_bit(kit::key_help::setup_pages) |
    kit::screen_bit(kit::key_help::field_picker) | kit::screen_bit(kit::key_help::hex_entry);

const kit::hot_key editor_keys[] = {
    {kit::key::alt_x, confirm_quit, "Alt+X", "ask \"Quit without saving?\""},
    {kit::key::ctrl_c, confirm_quit, "Ctrl+C", "ask \"Quit without saving?\""},
    {kit::key::f2, show_changes, "F2", "the settings changed in this run", setting_screens},
    {kit::key::f3, find_a_setting, "F3", "find a setting by its label or key", setting_screens}};

void draw_frame() {
    int row, col;
    kit::get_hw_cursor(row, col);
    kit::clear_screen(kit::cell_at(row, col).attr);
    kit::set_hw_cursor(0, 0);
    kit::open_window(0, 0, 24, 79, kit::border_none, frame_attr, frame_attr);
    kit::set_cursor(status_row, 2);
    kit::put_text("QN BIOS EDITOR");
    kit::put_centred(status_row, highlight_attr, "Press [ESC] to Exit");
    kit::put_right(status_row, 77, frame_attr, "Rls. 0.06");
    // Pickers and menus are worked with a bar: the text cursor shows only
    // while a question or a name prompt waits, and each hides it on return.
    kit::hide_cursor();
}

std::string pick_source() {
    kit::put_centred(22, frame_attr, "SELECT SOURCE FILE");
    std::string source = pick_any_file();
    kit::set_cursor(22, 0);
    kit::clear_to_eol();
    if (source.empty()) fatal_exit(1);
    return source;
}

const kit::menu_item main_menu_items[] = {
    {"Edit Defaults", 1, 1, 'E', 55, {}, edit_defaults, {}},
    {"Load Original Values", 3, 1, 'O', 56, {}, confirm_restore, {}},
    {"Add New Logo", 5, 1, 'L', 57, {}, [] { run_action(editor::state.actions.add_new_logo); }, {}},
    {"Add New Video",
     6,
     1,
     'V',
     58,
     {},
     [] { run_action(editor::state.actions.add_new_video); },
     {}},
    {"Save and Exit", 8, 1, 'x', 59, {}, confirm_save_and_exit, {}},
    {"Quit Without Saving", 9, 1, 'Q', 60, {}, confirm_quit, {}},
};

const kit::menu_def main_menu{5,
                              29,
                              15,
                              50,
                              kit::border_none,
                              frame_attr,
                              menu_interior_attr,
                              frame_attr,
                              highlight_attr,
                              menu_bar_attr,
                              false,
                              0,
                              main_menu_items,
                              sizeof main_menu_items / sizeof main_menu_items[0],
                              kit::key_help::main_menu};

} // namespace

void run_editor(int argc, char** argv, const editor_actions& actions) {
    editor::state.actions = actions;
    save_start_screen();
    kit::replace_hot_keys({editor_keys, std::size(editor_keys)});
    draw_frame();
    std::string source = argc == 2 ? argv[1] : pick_source();
    make_working_copy(source.c_str());
    start_recovery(source);
    kit::open_window(4, 28, 16, 51, kit::border_double, frame_attr, frame_attr);
    kit::shadow_window();
    kit::window_handle menu_frame = kit::active_window();
    for (;;) {
        kit::activate_window(menu_frame);
        kit::title_window("[ MAIN MENU ]", frame_attr);
        kit::run_menu(main_menu);
        confirm_exit();
    }
}
