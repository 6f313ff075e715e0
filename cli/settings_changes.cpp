#include "cli/settings_changes.h"

#include "settings/field_text.h"

#include <ostream>

namespace {

// Whether `to`'s text, read as apply reads it while the field holds `from`'s
// value, gives `to`'s value. The field is the codec's own: its value is set
// for the reading and put back.
bool apply_writes(const shown_setting& from, const shown_setting& to) {
    const field_record& field = *to.key->field;
    const uint16_t held = *field.value;
    *field.value = from.raw;
    uint16_t value = 0;
    const bool taken =
        parse_value_text(field, to.key->page->hex_digits, to.text, value) == value_taken;
    *field.value = held;
    return taken && value == to.raw;
}

} // namespace

int print_changes(std::ostream& out, const std::vector<shown_setting>& from,
                  const std::vector<shown_setting>& to) {
    int differing = 0;
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].raw == to[i].raw) continue;
        ++differing;
        if (apply_writes(from[i], to[i])) {
            print_list(out, {to[i]});
            continue;
        }
        out << "# " << to[i].key->key << ": " << to[i].text << " (raw " << to[i].raw
            << ") cannot be written by apply\n";
    }
    return differing;
}

nlohmann::ordered_json settings_differences(const std::vector<shown_setting>& a,
                                            const std::vector<shown_setting>& b) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i].raw != b[i].raw)
            list.push_back({{"key", a[i].key->key},
                            {"page", a[i].key->page->title},
                            {"label", a[i].key->field->label},
                            {"value_a", a[i].text},
                            {"value_b", b[i].text},
                            {"raw_a", a[i].raw},
                            {"raw_b", b[i].raw}});
    return list;
}
