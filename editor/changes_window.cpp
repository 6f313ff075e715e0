#include "editor/changes_window.h"

#include "editor/changes.h"
#include "kit/screen/screen.h"
#include "settings/field_text.h"

namespace {

constexpr size_t label_width = 38;

// A label as the page shows it under its heading: a label that begins with
// a blank belongs to the line above it that does not ("Serial Port A:",
// "Memory Window - mem_cs0"), which is named first.
std::string full_label(const setting_key& key) {
    std::string label(without_padding(key.field->label));
    if (key.field->label[0] != ' ') return label;
    for (auto index = key.field - key.page->fields; index-- > 0;) {
        const char* above = key.page->fields[index].label;
        if (above[0] != ' ') return std::string(above) + " " + label;
    }
    return label;
}

} // namespace

std::vector<std::string> changes_lines() {
    std::vector<std::string> lines;
    std::string title; // of the page the lines above stand under
    for (const changed_setting& change : changed_settings()) {
        if (change.key->page->title != title) {
            title = change.key->page->title;
            lines.push_back(title);
        }
        std::string label = full_label(*change.key);
        if (label.size() < label_width) label.resize(label_width, ' ');
        lines.push_back("  " + label + " " + change.old_value + " -> " + change.new_value);
    }
    for (const replaced_module& module : replaced_modules())
        lines.push_back(module.area + " replaced: " + std::to_string(module.expanded_size) +
                        " bytes, " + std::to_string(module.compressed_size) + " compressed");
    if (lines.empty()) lines.emplace_back("Nothing changed: the image is as it was opened.");
    return lines;
}

void show_changes() {
    kit::show_text_window("[ CHANGES ]", changes_lines());
}
