// Ymodem sender of the burner program: the "yload" command, one batch of one
// file in 128-byte blocks with CRC-16, the EOT exchange (also used by the
// simple-packet sender) and the closing null block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr size_t ymodem_block_size = 128;
constexpr size_t ymodem_frame_size = 133; // SOH, number, complement, data, CRC high, CRC low
constexpr size_t ymodem_data_offset = 3;
using ymodem_frame = std::array<uint8_t, ymodem_frame_size>;

constexpr uint8_t soh = 0x01;
constexpr uint8_t sub = 0x1A; // fills the last data block

// Sends the file to the monitor for loading at address:0. Returns 1 when the
// whole file was taken, 0 otherwise (EOT and the null block still go out
// once the header block has been tried).
int ymodem_send_file(const char* name, uint32_t address);
// The same with the file already open; closes it.
int ymodem_send_stream(std::FILE* file, const char* name, uint32_t address);

// Block 0: name, NUL, size in decimal, NUL, zeros. False when they do not fit
// in the 128 data bytes; the frame is then left as it was.
bool build_header_block(ymodem_frame& frame, const char* name, long size);

// Whether build_header_block would take the name; prints why not when not.
bool burner_name_fits(const char* name, long size);

// Fills in the CRC and sends the frame, at most five times. Non-zero on ACK.
int send_frame(ymodem_frame& frame);
void compute_frame_crc(ymodem_frame& frame);
// EOT until ACK, at most ten times, then drains the input.
void send_eot();
