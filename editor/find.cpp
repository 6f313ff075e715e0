/*
 * Asks for a text in a small window, searches the labels and keys of the settings for it, and
 * opens the setup page of the match. Control runs from find_a_setting through ask_text to
 * find_setting, which keeps no state of its own. last_text and last_found carry the last
 * successful search to the next call, so they must be set together; a failed search leaves both as
 * they were.
 */
#include "editor/find.h"

#include "kit/screen/screen.h"
#include "settings/field_text.h"
#include "settings/form/form.h"
#include "settings/setting_keys.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr uint8_t prompt_attr = 0x4F; // bright white on red, as the other prompts
constexpr int text_size = 30 + 1;
constexpr const char* find_mask = " 'Find: ' XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX";
constexpr uint16_t edit_defaults_key = 'E'; // the main menu's quick-select key

std::string last_text; // of the last search that found something
int last_found = -1;

std::string lower(std::string_view text) {
    std::string l(text);
    std::transform(l.begin(), l.end(), l.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return l;
}

// wanted must already be in lower case, since only the label is lowered here.
bool holds(const setting_key& key, const std::string& wanted) {
    return lower(key.field->label).find(wanted) != std::string::npos ||
           key.key.find(wanted) != std::string::npos;
}

// The text typed at the prompt; "" after Esc.
std::string ask_text() {
    if (!kit::open_window(9, 14, 11, 65, kit::border_single, prompt_attr, prompt_attr)) return "";
    kit::shadow_window();
    if (last_found >= 0) kit::title_window("[ Enter alone: the next one ]", prompt_attr);
    kit::set_cursor(0, 0);
    kit::show_cursor();
    char typed[text_size] = {};
    int end = kit::input_line(typed, sizeof typed, find_mask);
    kit::hide_cursor();
    kit::close_window();
    if (end == kit::input_esc) return "";
    return typed[0] ? typed : (last_found >= 0 ? last_text : "");
}

} // namespace

int find_setting(const std::string& text, int after) {
    const std::string wanted = lower(without_padding(text));
    const auto& keys = setting_keys();
    const int count = static_cast<int>(keys.size());
    if (wanted.empty()) return -1;
    for (int step = 1; step <= count; ++step) {
        // With after at -1, step 1 gives index 0; with after at 9 of 10 settings, step 1 gives 10
        // % 10 = 0. From a given setting the last step comes back to that setting, so a sole match
        // is found again.
        int index = ((after < 0 ? -1 : after) + step) % count;
        if (holds(keys[static_cast<size_t>(index)], wanted)) return index;
    }
    return -1;
}

void find_a_setting() {
    std::string text = ask_text();
    if (text.empty()) return;
    // The same text typed again goes on as Enter alone does; a text that differs, even only in
    // case, starts from the first setting.
    int found = find_setting(text, text == last_text ? last_found : -1);
    if (found < 0) {
        kit::show_notice(("Nothing found: \"" + text + "\"").c_str());
        return;
    }
    last_text = text;
    last_found = found;
    const setting_key& key = setting_keys()[static_cast<size_t>(found)];
    show_setup_field(static_cast<int>(key.page - setup_pages),
                     static_cast<int>(key.field - key.page->fields), edit_defaults_key);
}
