// The monitor's Ymodem receiver behind "yload": 128-byte blocks with
// CRC-16/XMODEM, a batch of one file.
//
// It asks with 'C' shortly after the command and every few seconds until a
// frame starts, takes the header block (name, NUL, size digits, NUL, zeros),
// the data blocks numbered 1, 2, ... modulo 256, answers the EOT with ACK and
// 'C', and ends the batch on the null block (block 0, empty name). A repeated
// block (its ACK lost) is acknowledged again and not stored; a frame with a bad
// complement or CRC, or one that stops for a second, is answered with NAK.
//
// Frames are counted by index for the fault scripts: 0 is the header, 1 the
// first data block, and so on; the null block is the index after the last.
#include "tools/board/board.h"

#include <cstdlib>
#include <cstring>

namespace board {

namespace {

constexpr size_t frame_size = 133;
constexpr size_t data_size = 128;
constexpr double first_request_s = 0.1;
constexpr double request_period_s = 3.0;
constexpr double frame_gap_limit_s = 1.0;

std::vector<uint8_t> received; // the data blocks as they came, padding included
double next_request = 0;
bool started = false, requesting = false, header_done = false, eot_seen = false, first_eot = true;
uint8_t last_block = 0;
int frame_index = 0;         // index of the frame awaited
std::map<int, int> arrivals; // arrivals per frame index
std::string file_name;
long file_size = -1;
long frames_taken = 0, naks = 0, bad_frames = 0;

void take_frame(const std::vector<uint8_t>& frame);
void take_eot();
const frame_kind ymodem_frames{
    .name = "ymodem",
    .size = frame_size,
    .gap_limit_s = frame_gap_limit_s,
    .sent_key = "ymodem_frames_sent",
    .phase_name = "ymodem frames",
    .on_start = [] { requesting = false; }, // a frame under way ends the 'C' requests
    .on_frame = take_frame,
    .on_eot = take_eot,
};
frame_assembler frames{ymodem_frames};

uint16_t crc16_xmodem(const uint8_t* p, size_t n) {
    uint16_t crc = 0;
    for (size_t i = 0; i < n; i++) {
        crc ^= static_cast<uint16_t>(p[i] << 8);
        for (int bit = 0; bit < 8; bit++)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

double answer(uint8_t b) {
    if (b == nak) summary_set("ymodem_naks", ++naks);
    return line_send_byte(b);
}

// The header's layout: name NUL digits NUL, then zeros only.
void take_header(const uint8_t* data) {
    const char* text = reinterpret_cast<const char*>(data);
    file_name.assign(text, strnlen(text, data_size));
    size_t pos = file_name.size() + 1;
    size_t digits_end = pos;
    while (digits_end < data_size && data[digits_end] >= '0' && data[digits_end] <= '9')
        digits_end++;
    bool layout_ok = digits_end > pos && digits_end < data_size && data[digits_end] == 0;
    for (size_t i = digits_end; i < data_size; i++)
        layout_ok = layout_ok && data[i] == 0;
    file_size = strtol(std::string(text + pos, digits_end - pos).c_str(), nullptr, 10);
    summary_set("burner_name", file_name);
    summary_set("burner_size", file_size);
    summary_set("header_layout_ok", layout_ok ? 1 : 0);
    log_event("ymodem header: name \"%s\" size %ld", file_name.c_str(), file_size);
    header_done = true;
}

void end_batch() {
    phase("ymodem done");
    ymodem_finish_record();
    set_mode(board_mode::monitor);
    monitor_prompt();
}

void take_frame(const std::vector<uint8_t>& frame) {
    uint8_t block = frame[1];
    const uint8_t* data = &frame[3];
    uint16_t crc = static_cast<uint16_t>(frame[131] << 8 | frame[132]);
    if ((block ^ frame[2]) != 0xFF || crc != crc16_xmodem(data, data_size)) {
        log_event("ymodem frame %d: bad %s", frame_index,
                  (block ^ frame[2]) != 0xFF ? "complement" : "CRC");
        summary_set("ymodem_bad_frames", ++bad_frames);
        answer(nak);
        return;
    }
    bool repeat = header_done && !eot_seen && block == last_block;
    int index = repeat ? frame_index - 1 : frame_index;
    const reply* r = scripted_reply(state.options.frame_faults, index, ++arrivals[index]);
    log_event("ymodem frame %d block %u arrival %d%s", index, block, arrivals[index],
              r ? " (scripted reply)" : "");
    if (r) {
        play_reply(*r, answer);
        return;
    }
    if (repeat) {
        answer(ack);
        return;
    }
    bool null_block = block == 0 && data[0] == 0;
    if (null_block) {
        summary_set_seconds("ymodem_stage_s", answer(ack) - frames.stage_start());
        end_batch();
        return;
    }
    if (!header_done && block == 0) {
        take_header(data);
    } else if (header_done && !eot_seen && block == static_cast<uint8_t>(last_block + 1)) {
        received.insert(received.end(), data, data + data_size);
        last_block = block;
    } else {
        log_event("ymodem frame %d: block %u out of order", frame_index, block);
        summary_set("ymodem_bad_frames", ++bad_frames);
        answer(nak);
        return;
    }
    frame_index++;
    summary_set("ymodem_frames_taken", ++frames_taken);
    answer(ack);
    if (block == 0) line_send_byte('C'); // the header is in: ask for the data
}

void take_eot() {
    phase("ymodem eot");
    if (first_eot && state.options.nak_first_eot) {
        first_eot = false;
        log_event("ymodem: NAK to the first EOT");
        answer(nak);
        return;
    }
    first_eot = false;
    eot_seen = true;
    answer(ack);
    line_send_byte('C'); // ask for the next header: the null block ends the batch
}

} // namespace

void ymodem_start(double now) {
    started = true;
    set_mode(board_mode::ymodem);
    requesting = true;
    next_request = now + first_request_s;
}

void ymodem_byte(uint8_t b) {
    frames.take(b);
}

double ymodem_tick(double now) {
    if (size_t dropped = frames.cut_short(now)) {
        log_event("ymodem: frame %d cut short after %zu bytes", frame_index, dropped);
        answer(nak);
    }
    if (requesting && now >= next_request) {
        line_send_byte('C');
        next_request = now + request_period_s;
    }
    return std::min(requesting ? next_request : 1e18, frames.deadline());
}

// The burner as the header announced it, and whether the padding after it is
// 0x1A up to the end of the last block.
void ymodem_finish_record() {
    static bool done = false;
    if (!started || done) return;
    done = true;
    long blocks = static_cast<long>(received.size() / data_size);
    summary_set("burner_blocks", blocks);
    bool complete =
        header_done && file_size >= 0 && received.size() >= static_cast<size_t>(file_size);
    bool padding_ok = complete;
    for (size_t i = complete ? static_cast<size_t>(file_size) : received.size();
         i < received.size(); i++)
        padding_ok = padding_ok && received[i] == 0x1A;
    summary_set("burner_complete", complete ? 1 : 0);
    summary_set("burner_padding_ok", padding_ok ? 1 : 0);
    if (complete) received.resize(static_cast<size_t>(file_size));
    state.burner_memory = received;
    state.burner_loaded = complete;
    write_file("burner.bin", received);
}

} // namespace board
