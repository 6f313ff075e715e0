/*
 * Sends an image to the burner as numbered, checksummed 64-byte pieces and waits for an answer to
 * each one before the next. sp_send_file opens the file for sp_send_stream, which waits for a
 * first ACK, then fills one packet buffer again and again and passes it to send_sp_packet. That
 * function writes it and turns await_reply's verdict into taken, failed or refused. The port, the
 * serial number, the counters and the transfer's record are shared through loader::state. A
 * refused packet ends the transfer without the EOT exchange; the other ways out of the sending
 * loop lead to send_eot.
 */
#include "loader/sp_sender.h"

#include "loader/console.h"
#include "loader/outcome.h"
#include "loader/progress.h"
#include "loader/serial_io.h"
#include "loader/ymodem.h"

#include <cstring>

namespace {

constexpr int ready_reads = 101; // about one second for the burner's ACK
constexpr int packet_attempts = 5;
constexpr int packet_reply_reads = 10;
constexpr uint32_t empty_reply_pause_ms = 2;
constexpr uint32_t aborted_read_pause_ms = 1000;

enum class reply { taken, again, cancelled, failed };

// Running out of reads is no error: the transfer then starts anyway. Bytes other than ACK are
// dropped, but each uses up one of the reads.
void wait_for_ready() {
    uint8_t byte;
    for (int reads = 0; reads < ready_reads && !transfer_must_end(); ++reads)
        if (read_byte(byte) == read_result::byte && byte == ack) return;
}

// Silence and rejection differ here: `again` makes the caller send the packet once more, while ten
// reads without a byte give `failed` and no retransmission.
reply await_reply() {
    for (int reads = 0; reads < packet_reply_reads; ++reads) {
        progress_mark('R');
        uint8_t byte;
        read_result result = read_byte(byte);
        // An aborted read waits a second, then falls through as empty and adds the 2 ms pause, so
        // ten in a row take at least 10 * 1002 = 10020 ms before the packet fails.
        if (result == read_result::aborted) {
            loader::state.port->sleep(aborted_read_pause_ms);
            progress_mark('X');
            result = read_result::empty;
        }
        if (result == read_result::failed) {
            console_print("send_sp_packet:a: ReadFile Failed error = %ld\n",
                          static_cast<long>(loader::state.port->last_error()));
            note_failure("the line failed at packet %d (error %d)",
                         loader::state.image_transfer.packets_taken + 1,
                         loader::state.port->last_error());
            return reply::failed;
        }
        if (result == read_result::empty) {
            loader::state.port->sleep(empty_reply_pause_ms);
            continue;
        }
        if (byte == ack) {
            progress_packet_taken();
            return reply::taken;
        }
        if (byte == nak) {
            progress_mark('/');
            ++loader::state.record.image_naks;
            progress_publish();
            return reply::again;
        }
        if (byte == esc) {
            progress_mark('|');
            note_failure("the burner refused packet %d (ESC)",
                         loader::state.image_transfer.packets_taken + 1);
            drain_input(nullptr, 0);
            return reply::cancelled;
        }
        progress_mark(static_cast<char>(byte));
        // The rest of the unexpected input goes too, or a stale byte in it could be read as the
        // answer to the retransmission.
        drain_input(nullptr, 0);
        return reply::again;
    }
    console_print("\nsend_sp_packet:b: ReadFile Failed error = %ld mycount=%d\n",
                  static_cast<long>(loader::state.port->last_error()), loader::state.mycount);
    note_failure("the burner did not answer packet %d",
                 loader::state.image_transfer.packets_taken + 1);
    return reply::failed;
}

// The packets the rest of the file fills, for the progress line; 0 when the
// stream cannot tell its size.
int32_t packets_left(std::FILE* file) {
    long at = std::ftell(file);
    if (at < 0 || std::fseek(file, 0, SEEK_END) != 0) return 0;
    long end = std::ftell(file);
    if (std::fseek(file, at, SEEK_SET) != 0) return 0;
    if (end <= at) return 0;
    // Rounds up: 65 bytes left give (65 + 63) / 64 = 2 packets, 64 give 1.
    return static_cast<int32_t>((static_cast<size_t>(end - at) + sp_data_size - 1) / sp_data_size);
}

} // namespace

int send_sp_packet(sp_packet& packet) {
    uint8_t sum = 0;
    for (size_t i = 0; i < sp_data_size; ++i)
        sum += packet[sp_data_offset + i];
    packet[sp_checksum_offset] = sum;
    packet[0] = sp_start;
    // Raised once per packet and outside the loop, so a retransmission carries the same serial.
    // After a reset the first packet has 1, and the byte wraps from 255 to 0.
    packet[1] = ++loader::state.sequence_number;
    ++loader::state.mycount;
    for (int attempt = 1; attempt <= packet_attempts; ++attempt) {
        size_t written = 0;
        if (!loader::state.port->write(packet.data(), packet.size(), written)) {
            console_print("send_sp_packet: WriteFile Failed error = %ld\n",
                          static_cast<long>(loader::state.port->last_error()));
            note_failure("packet %d could not be written (error %d)",
                         loader::state.image_transfer.packets_taken + 1,
                         loader::state.port->last_error());
            return 0;
        }
        if (written < packet.size()) {
            console_print("Error writing simple file packet frame\n");
            note_failure("packet %d could not be written whole",
                         loader::state.image_transfer.packets_taken + 1);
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
    note_failure("the burner did not take packet %d in %d attempts",
                 loader::state.image_transfer.packets_taken + 1, packet_attempts);
    return 0;
}

int sp_send_file(const char* name) {
    loader::state.image_transfer = {};
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        console_print("Error opening file %s: process aborted\n", name);
        note_failure("cannot open %s", name);
        return 1;
    }
    int result = sp_send_stream(file, name);
    std::fclose(file);
    return result;
}

int sp_send_stream(std::FILE* file, const char* name) {
    loader::state.image_transfer = {};
    const uint64_t start = loader::state.port->clock_ms();
    progress_start(packets_left(file));
    // Ymodem block numbers use the same counter, so it must restart before the first packet.
    loader::state.sequence_number = 0;
    wait_for_ready();
    console_print("\n");
    sp_packet packet;
    uint8_t* data = packet.data() + sp_data_offset;
    // Stops at a packet boundary when the user asks to or the line has failed.
    while (!transfer_must_end()) {
        size_t got = std::fread(data, 1, sp_data_size, file);
        // After a read error the transfer ends as at the file's end, but
        // without the packet: its bytes were not all read.
        if (got < sp_data_size && std::ferror(file)) {
            console_print("Error reading file %s\n", name);
            note_failure("cannot read %s", name);
            break;
        }
        // A file of exactly 64 bytes ends here on the second pass; an empty one does so on the
        // first and counts as complete with no packet sent.
        if (got == 0) {
            loader::state.image_transfer.complete = true;
            break;
        }
        // The buffer still holds the previous packet's data, so a short last piece must clear the
        // tail: after 1 byte, 63 are zeroed.
        std::memset(data + got, 0, sp_data_size - got);
        int result = send_sp_packet(packet);
        if (result == -1) return 0;
        if (result == 0) break;
        ++loader::state.image_transfer.packets_taken;
    }
    send_eot();
    loader::state.image_transfer.ms = loader::state.port->clock_ms() - start;
    return 0;
}
