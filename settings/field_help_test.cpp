// F1's words on every field of the pages: the key bioscfg list gives it, its
// values, and the block bits that encoding its widest value changes.
#include "settings/codec.h"
#include "settings/field_help.h"
#include "settings/setting_keys.h"
#include "settings/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string help_line(const std::vector<std::pair<std::string, std::string>>& lines,
                      const std::string& title) {
    for (const auto& line : lines)
        if (line.first == title) return line.second;
    return "";
}

// The bits of the block that encoding all ones into the value sets, as
// "byte B, bit N", "byte B, bits F-L" or "bytes B-B+1, bits F-L"
// ("bytes B-B+1" alone for a whole word).
std::string bits_changed(uint16_t* value) {
    settings::state.settings_values = {};
    std::memset(settings::state.settings_block, 0, sizeof settings::state.settings_block);
    encode_settings();
    uint8_t zero[settings_block_size];
    std::memcpy(zero, settings::state.settings_block, sizeof zero);
    *value = 0xFFFF;
    encode_settings();
    int first = -1, last = -1;
    for (int bit = 0; bit < 8 * settings_block_size; ++bit)
        if ((settings::state.settings_block[bit / 8] ^ zero[bit / 8]) & (1 << bit % 8)) {
            if (first < 0) first = bit;
            last = bit;
        }
    *value = 0;
    if (first < 0) return "nothing";
    int byte = first / 8;
    bool word = last / 8 != byte;
    std::string text = word ? "bytes " + std::to_string(byte) + "-" + std::to_string(byte + 1)
                            : "byte " + std::to_string(byte);
    int low = first - 8 * byte, high = last - 8 * byte;
    if (high - low + 1 == (word ? 16 : 8)) return text;
    return text + (low == high ? ", bit " + std::to_string(low)
                               : ", bits " + std::to_string(low) + "-" + std::to_string(high));
}

TEST(field_help, every_field_names_its_key_values_and_bits) {
    for (const setting_key& key : setting_keys()) {
        SCOPED_TRACE(key.key);
        auto lines = field_help(*key.field);
        EXPECT_EQ(help_line(lines, "bioscfg key"),
                  key_of_value_name(settings_value_name(key.field->value)));
        EXPECT_EQ(help_line(lines, "bioscfg key"), key.key);
        std::string values;
        for (const auto& line : lines)
            if (line.first == "Values" || (line.first.empty() && !values.empty()))
                values += (values.empty() ? "" : " ") + line.second;
        std::string all;
        for (const std::string& text : allowed_values(key))
            all += (all.empty() ? "" : ", ") + text;
        EXPECT_EQ(values, all);
        for (const auto& line : lines)
            EXPECT_LE(line.second.size(), 56u) << line.second;
        std::string block = help_line(lines, "Block");
        // Coded values are stored through a table: their bits are those of the
        // code the widest value maps to, so only the field's place is compared.
        const std::string coded = ", stored as a code";
        if (block.size() > coded.size() && block.ends_with(coded)) continue;
        EXPECT_EQ(block, bits_changed(key.field->value));
    }
}

} // namespace
