// The burner program started by "g": after a start-up pause it sends its ready
// burst (options.ready); if the first of ACK, NAK and ESC in it is ESC it gives
// up and returns to the monitor, otherwise it repeats ACK every 100 ms until
// the first packet starts. Packets are 0x01, serial, 64 data bytes and their
// 8-bit sum; serials run 1, 2, ... modulo 256. A good packet gets ACK, a bad
// sum or an unexpected serial NAK, a repeat of the last packet ACK again. The
// first EOT is answered with ACK, the image is kept and the monitor resumes.
#include "tools/board/board.h"

#include <csignal>

namespace board {

namespace {

constexpr size_t packet_size = 67;
constexpr size_t data_size = 64;
constexpr double start_up_s = 0.2;
constexpr double ready_period_s = 0.1;
constexpr double packet_gap_limit_s = 1.0;

std::vector<uint8_t> image;
double ready_at = 0;
bool started = false, ready_sent = false, repeating_ready = false, first_eot = true;
uint8_t last_serial = 0;
int packet_number = 1;       // number of the packet awaited
std::map<int, int> arrivals; // arrivals per packet number
long naks = 0, bad_packets = 0;
bool silent = false;

void take_packet(const std::vector<uint8_t>& packet);
void take_eot();
const frame_kind burner_packets{
    .name = "burner",
    .size = packet_size,
    .gap_limit_s = packet_gap_limit_s,
    .sent_key = "packets_sent",
    .phase_name = "packets",
    .on_start = [] { repeating_ready = false; }, // the first packet ends the ready ACKs
    .on_frame = take_packet,
    .on_eot = take_eot,
};
frame_assembler packets{burner_packets};

double answer(uint8_t b) {
    if (b == nak) summary_set("packet_naks", ++naks);
    return line_send_byte(b);
}

void back_to_monitor() {
    burner_finish_record();
    set_mode(board_mode::monitor);
    monitor_prompt();
}

void send_ready_burst() {
    ready_sent = true;
    if (state.options.burner_hangup) {
        log_event("burner: hangs the line up instead of its ready burst");
        line_hangup();
        return;
    }
    line_send(state.options.ready);
    for (char c : state.options.ready) {
        uint8_t b = static_cast<uint8_t>(c);
        if (b == esc) {
            log_event("burner: gives up (ESC)");
            back_to_monitor();
            return;
        }
        if (b == ack || b == nak) {
            repeating_ready = true;
            return;
        }
    }
}

bool bad_packet(const char* what) {
    log_event("burner packet %d: %s", packet_number, what);
    summary_set("bad_packets", ++bad_packets);
    answer(nak);
    return true;
}

void take_packet(const std::vector<uint8_t>& packet) {
    uint8_t serial = packet[1];
    uint8_t sum = 0;
    for (size_t i = 0; i < data_size; i++)
        sum = static_cast<uint8_t>(sum + packet[2 + i]);
    if (sum != packet[66]) return (void)bad_packet("bad checksum");
    bool repeat = packet_number > 1 && serial == last_serial;
    int number = repeat ? packet_number - 1 : packet_number;
    if (state.options.silent_from_packet && number >= state.options.silent_from_packet) {
        log_event("burner: silent from packet %d", number);
        silent = true;
        return;
    }
    const reply* r = scripted_reply(state.options.packet_faults, number, ++arrivals[number]);
    if (r) {
        log_event("burner packet %d serial %u arrival %d: scripted reply", number, serial,
                  arrivals[number]);
        play_reply(*r, answer);
        if (r->kind == reply_kind::esc) back_to_monitor();
        return;
    }
    if (repeat) return (void)answer(ack);
    if (serial != static_cast<uint8_t>(last_serial + 1))
        return (void)bad_packet("unexpected serial");
    image.insert(image.end(), &packet[2], &packet[2 + data_size]);
    last_serial = serial;
    if (number == state.options.interrupt_at_packet) signal_loader(SIGINT);
    packet_number++;
    summary_set("packets_taken", packet_number - 1);
    summary_set_seconds("packet_stage_s", answer(ack) - packets.stage_start());
}

void take_eot() {
    if (first_eot && state.options.nak_first_eot) {
        first_eot = false;
        log_event("burner: NAK to the first EOT");
        answer(nak);
        return;
    }
    phase("burner eot");
    answer(ack);
    back_to_monitor();
}

} // namespace

void burner_start(double now) {
    started = true;
    set_mode(board_mode::burner);
    ready_at = now + start_up_s;
}

void burner_byte(uint8_t b) {
    if (!silent) packets.take(b);
}

double burner_tick(double now) {
    if (silent) return 1e18;
    if (!ready_sent) {
        if (now < ready_at) return ready_at;
        send_ready_burst();
        ready_at = now + ready_period_s;
    }
    if (size_t dropped = packets.cut_short(now)) {
        log_event("burner: packet %d cut short after %zu bytes", packet_number, dropped);
        answer(nak);
    }
    if (repeating_ready && now >= ready_at) {
        line_send_byte(ack);
        ready_at = now + ready_period_s;
    }
    return std::min(repeating_ready ? ready_at : 1e18, packets.deadline());
}

void burner_finish_record() {
    static bool done = false;
    if (!started || done) return;
    done = true;
    summary_set("image_bytes", static_cast<long>(image.size()));
    write_file("image.bin", image);
}

} // namespace board
