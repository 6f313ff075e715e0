#include "cli/settings_view.h"

#include "settings/field_text.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace {

std::string shown(const std::string& text) {
    return std::string(without_padding(text));
}

int hex_digits_of(const setting_key& key) {
    return key.page->hex_digits;
}

void print_columns(std::ostream& out, const setting_key& key) {
    out << key.key << '\t' << key.page->title << '\t' << key.field->label;
}

} // namespace

// Each row points at its key in what setting_keys() returns, so the keys must outlive the rows.
std::vector<shown_setting> shown_settings() {
    std::vector<shown_setting> settings;
    for (const setting_key& key : setting_keys())
        settings.push_back(
            {&key, *key.field->value, shown(value_text(*key.field, hex_digits_of(key)))});
    return settings;
}

void print_list(std::ostream& out, const std::vector<shown_setting>& settings) {
    for (const shown_setting& s : settings) {
        print_columns(out, *s.key);
        out << '\t' << s.text << '\n';
    }
}

void print_list_json(std::ostream& out, const std::string& image,
                     const std::vector<shown_setting>& settings) {
    // The ordered type keeps the fields in the order written here; the plain json type would sort
    // them by name.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const shown_setting& s : settings) {
        nlohmann::ordered_json entry = {{"page", s.key->page->title},
                                        {"label", s.key->field->label},
                                        {"key", s.key->key},
                                        {"value", s.text},
                                        {"raw", s.raw}};
        if (s.key->field->kind == hex_field)
            entry["hex_digits"] = hex_digits_of(*s.key);
        else
            entry["options"] = allowed_values(*s.key);
        list.push_back(entry);
    }
    // A file name need not be UTF-8: its bad bytes are replaced, not refused.
    out << nlohmann::ordered_json{{"image", image}, {"settings", list}}.dump(
               2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}

// Rows are paired by position, so both lists must be in the same key order; rows beyond the
// shorter list are not compared.
int print_diff(std::ostream& out, const std::vector<shown_setting>& a,
               const std::vector<shown_setting>& b) {
    int differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].raw == b[i].raw) continue;
        print_columns(out, *a[i].key);
        // Equal texts ("???", "! Invalid !") are told apart by their numbers.
        auto value = [&](const shown_setting& s) {
            return a[i].text == b[i].text ? s.text + " (raw " + std::to_string(s.raw) + ")"
                                          : s.text;
        };
        out << '\t' << value(a[i]) << '\t' << value(b[i]) << '\n';
        ++differing;
    }
    return differing;
}
