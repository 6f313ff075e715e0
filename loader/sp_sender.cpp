#include "loader/sp_sender.h"

#include "loader/console.h"
#include "loader/serial_io.h"
#include "loader/ymodem.h"

#include <cstring>

int32_t mycount = 0;
bool image_complete = false;

namespace {

constexpr int ready_reads = 101; // about one second for the burner's ACK
constexpr int packet_attempts = 5;
constexpr int packet_reply_reads = 10;
constexpr uint32_t empty_reply_pause_ms = 2;
constexpr uint32_t aborted_read_pause_ms = 1000;

enum class reply { taken, again, cancelled, failed };

void wait_for_ready() {
    uint8_t byte;
    for (int reads = 0; reads < ready_reads; ++reads)
        if (read_byte(byte) == read_result::byte && byte == ack) return;
}

reply await_reply() {
    for (int reads = 0; reads < packet_reply_reads; ++reads) {
        console_print("R");
        uint8_t byte;
        read_result result = read_byte(byte);
        if (result == read_result::aborted) {
            port->sleep(aborted_read_pause_ms);
            console_print("X");
            result = read_result::empty;
        }
        if (result == read_result::failed) {
            console_print("send_sp_packet:a: ReadFile Failed error = %ld\n",
                          static_cast<long>(port->last_error()));
            return reply::failed;
        }
        if (result == read_result::empty) {
            port->sleep(empty_reply_pause_ms);
            continue;
        }
        if (byte == ack) {
            console_print("*");
            return reply::taken;
        }
        if (byte == nak) {
            console_print("/");
            return reply::again;
        }
        if (byte == esc) {
            console_print("|");
            drain_input(nullptr, 0);
            return reply::cancelled;
        }
        console_print("%c", byte);
        drain_input(nullptr, 0);
        return reply::again;
    }
    console_print("\nsend_sp_packet:b: ReadFile Failed error = %ld mycount=%d\n",
                  static_cast<long>(port->last_error()), mycount);
    return reply::failed;
}

} // namespace

int send_sp_packet(sp_packet& packet) {
    uint8_t sum = 0;
    for (size_t i = 0; i < sp_data_size; ++i)
        sum += packet[sp_data_offset + i];
    packet[sp_checksum_offset] = sum;
    packet[0] = sp_start;
    packet[1] = ++sequence_number;
    ++mycount;
    for (int attempt = 1; attempt <= packet_attempts; ++attempt) {
        size_t written = 0;
        if (!port->write(packet.data(), packet.size(), written)) {
            console_print("send_sp_packet: WriteFile Failed error = %ld\n",
                          static_cast<long>(port->last_error()));
            return 0;
        }
        if (written < packet.size()) {
            console_print("Error writing simple file packet frame\n");
            return 0;
        }
        switch (await_reply()) {
        case reply::taken:
            return 1;
        case reply::cancelled:
            return -1;
        case reply::failed:
            return 0;
        case reply::again:
            break;
        }
    }
    return 0;
}

int sp_send_file(const char* name) {
    image_complete = false;
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        console_print("Error opening file %s: process aborted\n", name);
        return 1;
    }
    int result = sp_send_stream(file, name);
    std::fclose(file);
    return result;
}

int sp_send_stream(std::FILE* file, const char* name) {
    image_complete = false;
    sequence_number = 0;
    wait_for_ready();
    console_print("\n");
    sp_packet packet;
    uint8_t* data = packet.data() + sp_data_offset;
    for (;;) {
        size_t got = std::fread(data, 1, sp_data_size, file);
        // After a read error the transfer ends as at the file's end, but
        // without the packet: its bytes were not all read.
        if (got < sp_data_size && std::ferror(file)) {
            console_print("Error reading file %s\n", name);
            break;
        }
        if (got == 0) {
            image_complete = true;
            break;
        }
        std::memset(data + got, 0, sp_data_size - got);
        int result = send_sp_packet(packet);
        if (result == -1) return 0;
        if (result == 0) break;
    }
    send_eot();
    return 0;
}
