// The key help: what F1 shows over a screen. The keys of every screen are
// here, in one table; the hot keys in force add their own lines, and the
// help note what the wait is about.
#include "kit/screen/popup.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace kit {
using namespace detail;

namespace {

struct key_line {
    const char* keys;
    const char* meaning;
};

constexpr int most_lines = 7;

struct screen_keys {
    key_help screen;
    key_line lines[most_lines]; // ended by the first empty one
};

const screen_keys key_table[] = {
    {key_help::main_menu,
     {{"Up, Down", "move the bar"},
      {"Home, End", "first, last entry"},
      {"Enter", "run the highlighted entry"},
      {"Its letter", "run that entry"},
      {"Esc", "leave: \"Exit BIOS Editor?\""}}},
    {key_help::setup_pages,
     {{"Left, Right", "previous, next page"},
      {"Home, End", "first, last page"},
      {"Enter", "edit the fields of the page shown"},
      {"Its letter", "edit the fields of that page"},
      {"Esc", "back to the main menu"}}},
    {key_help::field_picker,
     {{"Left, Right", "previous, next choice"},
      {"Home, End", "first, last choice"},
      {"A letter", "next choice starting with it"},
      {"Enter, Down", "keep the choice, next field"},
      {"Up", "keep the choice, previous field"},
      {"Esc", "keep the choice, back to the page titles"}}},
    {key_help::hex_entry,
     {{"0-9, A-F", "type the new value"},
      {"Backspace", "take back the last digit"},
      {"Enter, Down", "keep the digits typed, next field"},
      {"Up", "keep the digits typed, previous field"},
      {"Esc", "keep the digits typed, back to the page titles"}}},
    {key_help::file_picker,
     {{"Up, Down", "move the bar"},
      {"PgUp, PgDn", "a window's height up, down"},
      {"Home, End", "first, last name"},
      {"Enter", "choose the file, or open the directory"},
      {"Esc", "choose none"}}},
};

constexpr uint8_t help_attr = 0x70, keys_attr = 0x71;

std::vector<std::pair<std::string, std::string>> help_note;

// The screen's lines, then one per meaning of the hot keys with a text that
// work there ("Alt+X, Ctrl+C" for two keys that do the same), then the note
// below a blank line.
std::vector<std::pair<std::string, std::string>> lines_of(key_help screen, hot_key_list hot) {
    std::vector<std::pair<std::string, std::string>> lines;
    for (const screen_keys& entry : key_table)
        if (entry.screen == screen)
            for (const key_line& line : entry.lines)
                if (line.keys) lines.emplace_back(line.keys, line.meaning);
    for (int i = 0; i < hot.count; ++i) {
        const hot_key& key = hot.keys[i];
        if (!key.keys_text || !key.meaning || !works_in(key, screen)) continue;
        auto same = std::find_if(lines.begin(), lines.end(),
                                 [&key](const auto& line) { return line.second == key.meaning; });
        if (same != lines.end())
            same->first += std::string(", ") + key.keys_text;
        else
            lines.emplace_back(key.keys_text, key.meaning);
    }
    if (!lines.empty() && !help_note.empty()) {
        lines.emplace_back("", "");
        lines.insert(lines.end(), help_note.begin(), help_note.end());
    }
    return lines;
}

} // namespace

void set_help_note(std::vector<std::pair<std::string, std::string>> lines) {
    help_note = std::move(lines);
}

void detail::show_key_help(key_help help_screen, hot_key_list hot) {
    auto lines = lines_of(help_screen, hot);
    if (lines.empty()) return;
    size_t keys_width = 0, width = std::strlen(closing_line);
    for (const auto& line : lines)
        keys_width = std::max(keys_width, line.first.size());
    for (const auto& line : lines)
        width = std::max(width, keys_width + 2 + line.second.size());
    popup_return back;
    if (!open_popup(static_cast<int>(width), static_cast<int>(lines.size()), "[ KEYS ]", help_attr,
                    closing_line, back))
        return; // no help rather than no screen
    for (size_t i = 0; i < lines.size(); ++i) {
        set_cursor(static_cast<int>(i), 1);
        set_text_attr(keys_attr);
        put_plain(lines[i].first.c_str());
        set_cursor(static_cast<int>(i), 1 + static_cast<int>(keys_width) + 2);
        set_text_attr(help_attr);
        put_plain(lines[i].second.c_str());
    }
    state.current.show();
    state.current.read_key(); // any key closes the help, and is used up by it
    close_popup(back);
}

} // namespace kit
