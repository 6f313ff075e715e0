// Simple-packet sender of the firmware image to the running burner program:
// 67-byte packets of 64 data bytes with a serial number and an additive
// checksum, each answered by ACK, NAK or ESC, closed by the EOT exchange.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t sp_data_size = 64;
constexpr size_t sp_packet_size = 67; // start, serial, data, checksum
constexpr size_t sp_data_offset = 2;
constexpr size_t sp_checksum_offset = 66;
constexpr uint8_t sp_start = 0x01;
using sp_packet = std::array<uint8_t, sp_packet_size>;

// Returns 1 when the file cannot be opened, otherwise 0.
int sp_send_file(const char* name);
// The same with the file already open; the caller closes it.
int sp_send_stream(std::FILE* file, const char* name);

// Completes and sends the packet with the next serial number: 1 when it was
// taken, 0 when it failed, -1 when the receiver answered ESC.
int send_sp_packet(sp_packet& packet);
