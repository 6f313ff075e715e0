#include "cli/dry_run.h"

#include "cli/failure.h"
#include "cli/settings_view.h"
#include "cli/state.h"
#include "modules/module_file.h"
#include "settings/state.h"

#include <cstring>
#include <ostream>
#include <vector>

namespace cli {

namespace {

std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string place_of(const uint16_t* value) {
    value_place place{};
    if (!settings_value_place(value, place)) return "";
    const unsigned at = state.block_offset + unsigned(place.offset);
    return std::string(place.word ? " (bytes " + hex(at, 5) + "-" + hex(at + 1, 5)
                                  : " (byte " + hex(at, 5)) +
           ", bits " + std::to_string(place.first_bit) + "-" +
           std::to_string(place.first_bit + place.width - 1) + ")";
}

} // namespace

bool print_setting_changes(std::ostream& out, const decoded_settings& before) {
    settings::state_value& s = settings::state;
    const decoded_settings after = s.settings_values;
    std::vector<shown_setting> now = shown_settings();
    s.settings_values = before;
    const std::vector<shown_setting> was = shown_settings();
    bool any = false;
    for (size_t i = 0; i < now.size(); ++i) {
        if (now[i].raw == was[i].raw) continue;
        out << now[i].key->key << ": " << was[i].text << " -> " << now[i].text
            << place_of(now[i].key->field->value) << '\n';
        any = true;
    }
    s.settings_values = after;
    if (!any) return false;
    uint8_t block[settings_block_size];
    std::memcpy(block, s.settings_block, sizeof block);
    encode_settings();
    compensate_checksum();
    out << "checksum: byte " << hex(state.block_offset + checksum_byte, 5) << " "
        << hex(block[checksum_byte], 2) << " -> " << hex(s.settings_block[checksum_byte], 2)
        << '\n';
    std::memcpy(s.settings_block, block, sizeof block);
    return true;
}

bool print_module_change(std::ostream& out, const char* area, long offset, uint32_t limit,
                         FILE* image, FILE* working_copy) {
    uint8_t raw[module_header_size];
    if (!read_module_header(working_copy, offset, raw))
        fail(status_file, "the working copy cannot be read back");
    const module_header_fields header = decode_module_header(raw);
    const uint32_t length = module_header_size + header.compressed_size;
    uint32_t differ = 0;
    if (std::fseek(image, offset, SEEK_SET) != 0 || std::fseek(working_copy, offset, SEEK_SET) != 0)
        fail(status_file, "the working copy cannot be read back");
    for (uint32_t i = 0; i < length; ++i) {
        const int a = std::fgetc(image), b = std::fgetc(working_copy);
        if (a != b) ++differ;
    }
    out << area << ": module of " << length << " bytes at " << hex(unsigned(offset), 5) << ", "
        << differ << " of them differ; compressed size " << header.compressed_size << " of at most "
        << limit << '\n';
    return differ != 0;
}

} // namespace cli
