#include "editor/changes.h"
#include "settings/state.h"

#include "settings/codec.h"
#include "settings/field_text.h"

#include <algorithm>

namespace {

decoded_settings opened_settings;
std::vector<replaced_module> replaced;

// The same field reading the settings as opened: its value's place in
// `settings_values` taken over into the copy kept at the start.
field_record as_opened(const field_record& field) {
    static_assert(sizeof(decoded_settings) % sizeof(uint16_t) == 0);
    field_record opened = field;
    auto offset = field.value - reinterpret_cast<uint16_t*>(&settings::state.settings_values);
    opened.value = reinterpret_cast<uint16_t*>(&opened_settings) + offset;
    return opened;
}

std::string shown(const field_record& field, int hex_digits) {
    return std::string(without_padding(value_text(field, hex_digits)));
}

} // namespace

void keep_opened_settings() {
    opened_settings = settings::state.settings_values;
    replaced.clear();
}

std::vector<changed_setting> changed_settings() {
    std::vector<changed_setting> changes;
    for (const setting_key& key : setting_keys()) {
        field_record opened = as_opened(*key.field);
        if (*opened.value == *key.field->value) continue;
        changes.push_back(
            {&key, shown(opened, key.page->hex_digits), shown(*key.field, key.page->hex_digits)});
    }
    return changes;
}

void note_module_replaced(const replaced_module& module) {
    auto same = std::find_if(replaced.begin(), replaced.end(),
                             [&module](const replaced_module& m) { return m.area == module.area; });
    if (same != replaced.end())
        *same = module;
    else
        replaced.push_back(module);
}

const std::vector<replaced_module>& replaced_modules() {
    return replaced;
}
