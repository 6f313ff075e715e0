// The four yes/no dialogues that guard the exits and the reload of the
// original values. Each switches the hot keys off while it is open, so that
// Alt+X cannot open a second dialogue over it.
#include "editor/editor.h"
#include "kit/screen/screen.h"

namespace {

constexpr int dialogue_top = 9, dialogue_bottom = 13;
constexpr uint8_t dialogue_attr = 0x4F; // bright white on red

// Questions as stored: ESC 'A' 'n' switches to 0x6E for the default answer
// "Y", and the backspace puts the cursor back on it.
constexpr const char* save_and_exit_text = "\n  Save and Exit? \033AnY\b";
constexpr const char* quit_text = "\n  Quit without saving? \033AnY\b";
constexpr const char* restore_text = "\n  Restore Original Values? \033AnY\b";
constexpr const char* exit_text = "\n  Exit BIOS Editor? \033AnY\b";
constexpr const char* save_changes_text = "\n  Save Changes? \033AnY\b";

struct dialogue_columns {
    int left, right;
};
constexpr dialogue_columns save_and_exit_cols{28, 51}, quit_cols{26, 54}, restore_cols{25, 56},
    exit_cols{28, 51};

// Opens the window, asks, and throws away keys typed before the question
// stood on the screen.
void open_question(dialogue_columns cols, const char* question) {
    if (!kit::open_window(dialogue_top, cols.left, dialogue_bottom, cols.right, kit::border_single,
                          dialogue_attr, dialogue_attr))
        fatal_exit(0);
    kit::shadow_window();
    kit::put_text(question);
    kit::discard_keys();
}

// Y, N (either case) and Enter (Y) are echoed; Esc is a silent no.
bool answered_yes() {
    return kit::choose_key("YN", 'Y') == 'Y';
}

// Hot keys off and the cursor shown for the time of one dialogue.
struct dialogue_scope {
    kit::hot_key_list saved = kit::replace_hot_keys({});
    ~dialogue_scope() {
        kit::hide_cursor();
        kit::replace_hot_keys(saved);
    }
};

bool ask(dialogue_columns cols, const char* question) {
    open_question(cols, question);
    kit::show_cursor();
    bool yes = answered_yes();
    kit::close_window();
    return yes;
}

} // namespace

void confirm_save_and_exit() {
    dialogue_scope scope;
    if (ask(save_and_exit_cols, save_and_exit_text) && save_image() == 0) normal_exit();
}

void confirm_quit() {
    dialogue_scope scope;
    if (ask(quit_cols, quit_text)) normal_exit();
}

void confirm_restore() {
    dialogue_scope scope;
    open_question(restore_cols, restore_text);
    kit::show_cursor();
    if (answered_yes())
        find_settings_block(editor::state.work_file); // with the question still on the screen
    kit::close_window();
}

void confirm_exit() {
    dialogue_scope scope;
    if (!ask(exit_cols, exit_text)) return;
    open_question(exit_cols, save_changes_text);
    bool save = answered_yes();
    kit::close_window();
    if (!save) normal_exit();
    // The question stays on the screen, unanswered, behind the output prompt.
    open_question(exit_cols, save_changes_text);
    if (save_image() == 0) normal_exit();
    kit::close_window();
}
