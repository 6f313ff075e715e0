// Table-driven form with an augmented message: each byte is shifted into the
// low end of the register, crc = table[crc >> 8] ^ (crc << 8) ^ byte, and two
// zero bytes fed the same way at the end flush the message through, which
// gives the same value as the direct bitwise CRC.
#include "loader/crc16_xmodem.h"

#include <array>

namespace {

// Entry i is the CRC of byte i taken as the high byte of the register.
constexpr std::array<uint16_t, 256> make_crc_table() {
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        table[i] = static_cast<uint16_t>(crc);
    }
    return table;
}

constexpr std::array<uint16_t, 256> crc_table = make_crc_table();
static_assert(crc_table[1] == 0x1021 && crc_table[255] == 0x1EF0);

uint16_t crc_step(uint16_t crc, uint8_t byte) {
    return static_cast<uint16_t>(crc_table[crc >> 8] ^ (crc << 8) ^ byte);
}

} // namespace

uint16_t crc16_xmodem(const uint8_t* data, size_t length) {
    uint16_t crc = 0;
    for (size_t i = 0; i < length; ++i)
        crc = crc_step(crc, data[i]);
    crc = crc_step(crc, 0);
    return crc_step(crc, 0);
}
