// The 27-byte module header, field by field.
#include "modules/module_file.h"

// Built from single bytes, so neither the host's byte order nor p's alignment matters: 00 4C gives
// 0x4C00.
uint16_t get_le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t get_le32(const uint8_t* p) {
    // Widened before the shift, since in a promoted int a high half of 0x8000 or more would reach
    // the sign bit.
    return get_le16(p) | static_cast<uint32_t>(get_le16(p + 2)) << 16;
}

void put_le16(uint8_t* p, uint16_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

void put_le32(uint8_t* p, uint32_t value) {
    put_le16(p, static_cast<uint16_t>(value));
    put_le16(p + 2, static_cast<uint16_t>(value >> 16));
}

module_header_fields decode_module_header(const uint8_t (&raw)[module_header_size]) {
    using namespace module_field;
    // The order must match the members of module_header_fields: two swapped values of one type
    // would still compile.
    return {get_le16(raw + mark),
            get_le16(raw + mark + 2),
            raw[byte4],
            raw[byte5],
            raw[byte6],
            get_le16(raw + word7),
            raw[header_length],
            raw[module_type],
            get_le16(raw + carried_11),
            get_le16(raw + carried_13),
            get_le32(raw + expanded_size),
            get_le32(raw + compressed_size),
            get_le32(raw + rom_footprint)};
}

bool video_present(const module_header_fields& header) {
    return header.mark_low == 0x0000 && header.mark_high == 0xFFFC;
}

bool read_module_header(FILE* stream, long offset, uint8_t (&raw)[module_header_size]) {
    // A short read can leave raw partly overwritten, so its bytes count only after true; the
    // stream then stands just past the header.
    return std::fseek(stream, offset, SEEK_SET) == 0 &&
           std::fread(raw, 1, module_header_size, stream) == module_header_size;
}
