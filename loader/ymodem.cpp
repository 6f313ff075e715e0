// The sender pauses and drains instead of waiting for the receiver's request
// characters, so a 'C' that arrives while a frame is awaited counts as an
// unexpected reply and makes the frame go again.
#include "loader/ymodem.h"

#include "loader/console.h"
#include "loader/crc16_xmodem.h"
#include "loader/progress.h"
#include "loader/serial_io.h"

#include <cstring>

namespace {

constexpr int frame_attempts = 5;
constexpr int frame_reply_reads = 10;
constexpr uint32_t frame_reply_pause_ms = 150; // the receiver's time to check a frame
constexpr int eot_attempts = 10;
constexpr int eot_reply_reads = 10;
constexpr uint32_t yload_pause_ms = 1000; // the monitor starts its receiver

// The number and its complement add up to 255: number 1 is followed by 0xFE. The CRC does not
// cover these bytes, so numbering a frame never makes its CRC stale.
void number_frame(ymodem_frame& frame, uint8_t number) {
    frame[0] = soh;
    frame[1] = number;
    frame[2] = static_cast<uint8_t>(255 - number);
}

bool write_frame(const ymodem_frame& frame) {
    size_t written = 0;
    if (!loader::state.port->write(frame.data(), frame.size(), written)) {
        console_print("send_frame: WriteFile Failed\n");
        return false;
    }
    if (written < frame.size()) {
        console_print("Error writing ymodem frame\n");
        return false;
    }
    return true;
}

// Data blocks from the file until its end; 1 when the last one was taken.
int send_data_blocks(ymodem_frame& frame, std::FILE* file, const char* name) {
    uint8_t* data = frame.data() + ymodem_data_offset;
    for (;;) {
        if (transfer_must_end()) return 0;
        ++loader::state.sequence_number;
        number_frame(frame, loader::state.sequence_number);
        size_t got = std::fread(data, 1, ymodem_block_size, file);
        // A short read with the error indicator set holds bytes that are not
        // the file's end: never send it as the last block.
        if (got < ymodem_block_size && std::ferror(file)) {
            console_print("Error reading file %s: %d\n", name, std::ferror(file));
            return 0;
        }
        std::memset(data + got, sub, ymodem_block_size - got);
        if (!send_frame(frame)) return 0;
        ++loader::state.record.burner_blocks;
        if (got < ymodem_block_size) return 1;
    }
}

} // namespace

bool build_header_block(ymodem_frame& frame, const char* name, long size) {
    char digits[24];
    size_t digits_length = std::snprintf(digits, sizeof digits, "%ld", size);
    size_t name_length = std::strlen(name);
    // Tested before the frame is touched, which keeps it unchanged on refusal. With size 1000, a
    // name of 122 characters just fits: 122 + 1 + 4 + 1 = 128.
    if (name_length + 1 + digits_length + 1 > ymodem_block_size) return false;
    // These zeros also supply the NUL after the name and the one after the digits; the copies
    // below leave both out.
    frame.fill(0);
    number_frame(frame, 0);
    uint8_t* data = frame.data() + ymodem_data_offset;
    std::memcpy(data, name, name_length);
    std::memcpy(data + name_length + 1, digits, digits_length);
    return true;
}

bool burner_name_fits(const char* name, long size) {
    ymodem_frame frame;
    if (build_header_block(frame, name, size)) return true;
    console_print("Error: burner file name %s is too long for the Ymodem header block "
                  "(name, size and two NULs must fit in %zu bytes); nothing sent\n",
                  name, ymodem_block_size);
    return false;
}

int ymodem_send_file(const char* name, uint32_t address) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        console_print("Error opening file: process aborted\n");
        return 0;
    }
    return ymodem_send_stream(file, name, address);
}

int ymodem_send_stream(std::FILE* file, const char* name, uint32_t address) {
    std::fseek(file, 0, SEEK_END);
    long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);

    ymodem_frame frame;
    if (!burner_name_fits(name, size)) {
        std::fclose(file);
        return 0;
    }
    build_header_block(frame, name, size);
    // The data blocks: one more when the size is a multiple of 128.
    loader::state.record.burner_total = static_cast<int32_t>(size / ymodem_block_size + 1);
    send_command("yload %x:0\n\r", address);
    loader::state.port->sleep(yload_pause_ms);
    drain_input(nullptr, 0);

    loader::state.sequence_number = 0;
    int result = 0;
    if (!transfer_must_end() && send_frame(frame)) result = send_data_blocks(frame, file, name);

    send_eot();
    drain_input(nullptr, 0);
    std::fclose(file);

    frame.fill(0);
    number_frame(frame, 0);
    if (!send_frame(frame)) console_print("Error sending final null pkt 0\n");
    return result;
}

void compute_frame_crc(ymodem_frame& frame) {
    uint16_t crc = crc16_xmodem(frame.data() + ymodem_data_offset, ymodem_block_size);
    frame[131] = static_cast<uint8_t>(crc >> 8);
    frame[132] = static_cast<uint8_t>(crc & 0xFF);
}

int send_frame(ymodem_frame& frame) {
    compute_frame_crc(frame);
    drain_input(nullptr, 0);
    bool read_failed = false;
    for (int attempt = 1; attempt <= frame_attempts; ++attempt) {
        if (!write_frame(frame)) continue;
        loader::state.port->sleep(frame_reply_pause_ms);
        for (int reads = 0; reads < frame_reply_reads; ++reads) {
            uint8_t byte;
            read_result result = read_byte(byte);
            if (result == read_result::empty) {
                console_print("1");
                continue;
            }
            if (result != read_result::byte) {
                // No further attempt, but an ACK in the remaining reads counts.
                console_print("send_frame:: ReadFile Failed error = %ld\n",
                              static_cast<long>(loader::state.port->last_error()));
                read_failed = true;
                continue;
            }
            if (byte == ack) {
                progress_block_taken();
                return 1;
            }
            if (byte == nak) {
                console_print("/");
                ++loader::state.record.burner_naks;
                progress_publish();
            } else {
                console_print("0x%2.2x ", byte);
            }
            break;
        }
        if (read_failed) return 0;
    }
    console_print("Ymodem send_frame retry count exceeded\n");
    return 0;
}

void send_eot() {
    const uint8_t byte_eot = eot;
    bool taken = false;
    for (int attempt = 1; attempt <= eot_attempts && !taken; ++attempt) {
        size_t written = 0;
        loader::state.port->write(&byte_eot, 1, written);
        for (int reads = 0; reads < eot_reply_reads; ++reads) {
            uint8_t byte;
            if (read_byte(byte) != read_result::byte) continue;
            if (byte == ack) {
                console_print("E");
                taken = true;
                break;
            }
            console_print("F");
        }
    }
    drain_input(nullptr, 0);
}
