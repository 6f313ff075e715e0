// A level-0 .lzh archive of one member around an -lh5- stream, for the tests
// that hand our streams to the lhasa command.
#pragma once

#include <string>

#include "modules/compressor_test_support.h"

inline uint16_t crc16(const bytes& data) { // CRC-16/ARC, as the archive header carries it
    uint16_t crc = 0;
    for (uint8_t b : data) {
        crc ^= b;
        for (int i = 0; i < 8; i++)
            crc = static_cast<uint16_t>(crc & 1 ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

inline void put_le(bytes& out, uint32_t v, int n) {
    for (int i = 0; i < n; i++)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One member "name" whose -lh5- stream is the module data's, then the end mark.
inline bytes level0_archive(const std::string& name, const bytes& data, const bytes& module) {
    bytes stream(module.begin() + 4, module.end() - 1);
    bytes header = {'-', 'l', 'h', '5', '-'};
    put_le(header, static_cast<uint32_t>(stream.size()), 4);
    put_le(header, static_cast<uint32_t>(data.size()), 4);
    put_le(header, 0x5A210000, 4); // a DOS date and time
    header.push_back(0x20);        // attribute: archive
    header.push_back(0);           // header level
    header.push_back(static_cast<uint8_t>(name.size()));
    header.insert(header.end(), name.begin(), name.end());
    put_le(header, crc16(data), 2);
    uint8_t sum = 0;
    for (uint8_t b : header)
        sum = static_cast<uint8_t>(sum + b);
    // Reserved and pushed, not brace-initialised then grown: GCC 12 at -O3 reports a false
    // -Warray-bounds on inserting behind a two-byte initialiser list.
    bytes archive;
    archive.reserve(2 + header.size() + stream.size() + 1);
    archive.push_back(static_cast<uint8_t>(header.size()));
    archive.push_back(sum);
    archive.insert(archive.end(), header.begin(), header.end());
    archive.insert(archive.end(), stream.begin(), stream.end());
    archive.push_back(0);
    return archive;
}
