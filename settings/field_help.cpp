#include "settings/field_help.h"

#include "settings/codec.h"
#include "settings/field_text.h"
#include "settings/setting_keys.h"

namespace {

constexpr size_t widest_text = 54; // beside the key help's first column, within the screen

using help_lines = std::vector<std::pair<std::string, std::string>>;

// Adds `text` under `title`, wrapped after a ", " where it grows too wide.
void add_wrapped(help_lines& lines, const std::string& title, const std::string& text) {
    std::string first = title, rest = text;
    while (rest.size() > widest_text) {
        size_t cut = rest.rfind(", ", widest_text);
        if (cut == std::string::npos) break;
        lines.emplace_back(first, rest.substr(0, cut + 1));
        rest = rest.substr(cut + 2);
        first.clear();
    }
    lines.emplace_back(first, rest);
}

std::string joined(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts)
        all += (all.empty() ? "" : ", ") + text;
    return all;
}

std::string bits_text(int first, int last) {
    if (first == last) return "bit " + std::to_string(first);
    return "bits " + std::to_string(first) + "-" + std::to_string(last);
}

// "byte 15, bit 3", "byte 66, bits 3-4", "bytes 22-23, bits 0-11",
// "bytes 18-19" (a whole word): the bytes its bits lie in, a word's bits
// counted from its low byte (the block is little-endian).
std::string block_place(const value_place& place) {
    const int first = 8 * place.offset + place.first_bit, last = first + place.width - 1;
    const int byte = first / 8, low = first - 8 * byte, high = last - 8 * byte;
    const bool two_bytes = last / 8 != byte;
    std::string text = two_bytes ? "bytes " + std::to_string(byte) + "-" + std::to_string(byte + 1)
                                 : "byte " + std::to_string(byte);
    if (high - low + 1 != (two_bytes ? 16 : 8)) text += ", " + bits_text(low, high);
    if (place.coded) text += ", stored as a code";
    return text;
}

} // namespace

help_lines field_help(const field_record& field) {
    help_lines lines;
    const setting_key* key = nullptr;
    for (const setting_key& k : setting_keys())
        if (k.field == &field) key = &k;
    value_place place{};
    if (!key || !settings_value_place(field.value, place)) return lines;
    lines.emplace_back("bioscfg key", key->key);
    add_wrapped(lines, "Values", joined(allowed_values(*key)));
    lines.emplace_back("Block", block_place(place));
    return lines;
}
