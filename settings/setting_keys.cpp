#include "settings/setting_keys.h"

#include "settings/codec.h"
#include "settings/field_text.h"

#include <cassert>

namespace {

std::vector<setting_key> build_keys() {
    std::vector<setting_key> keys;
    for (const setup_page& page : setup_pages) {
        for (int i = 0; i < page.count; ++i) {
            const field_record& field = page.fields[i];
            if (field.kind == text_field) continue;
            const char* name = settings_value_name(field.value);
            // The check stands before key_of_value_name, whose string_view cannot be made from a
            // null pointer.
            assert(name && "every page field edits a value of the codec");
            keys.push_back({key_of_value_name(name), &page, &field});
        }
    }
    return keys;
}

} // namespace

std::string key_of_value_name(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == '[')
            key += '.';
        else if (c != ']')
            key += c;
    }
    return key;
}

const std::vector<setting_key>& setting_keys() {
    static const std::vector<setting_key> keys = build_keys();
    return keys;
}

const setting_key* find_setting_key(std::string_view key) {
    for (const setting_key& k : setting_keys())
        if (k.key == key) return &k;
    return nullptr;
}

std::vector<std::string> allowed_values(const setting_key& key) {
    const field_record& field = *key.field;
    if (field.kind == hex_field) {
        const int digits = key.page->hex_digits;
        std::string widest = hex_text(uint16_t((1u << 4 * digits) - 1), digits);
        return {"0h to " + std::string(without_padding(widest)) + ", " + std::to_string(digits) +
                " hexadecimal digits"};
    }
    std::vector<std::string> texts;
    for (int i = 0; field.options[i]; ++i)
        texts.emplace_back(without_padding(field.options[i]));
    return texts;
}
