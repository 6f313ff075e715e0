/*
 * Collects received bytes into frames of one fixed size and calls the handlers of its frame_kind
 * when a frame starts, when it is full and on EOT. The owner polls cut_short to drop a frame whose
 * sender paused, and deadline tells it when to look.
 */
#include "tools/board/board.h"

namespace board {

frame_assembler::frame_assembler(const frame_kind& kind) : kind_(kind) {}

void frame_assembler::take(uint8_t b) {
    last_byte_at_ = now_s();
    if (bytes_.empty()) {
        if (b == soh) {
            bytes_.push_back(b);
            summary_set(kind_.sent_key, ++sent_);
            if (stage_start_ < 0) {
                stage_start_ = state.delivered_byte_start;
                phase(kind_.phase_name);
            }
            kind_.on_start();
        } else if (b == eot) {
            kind_.on_eot();
        } else {
            log_event("%s: stray byte 0x%02x", kind_.name, b);
        }
        return;
    }
    // Inside a frame SOH and EOT are plain data; only the count ends it.
    bytes_.push_back(b);
    if (bytes_.size() < kind_.size) return;
    kind_.on_frame(bytes_);
    bytes_.clear();
}

size_t frame_assembler::cut_short(double now) {
    if (bytes_.empty() || now - last_byte_at_ <= kind_.gap_limit_s) return 0;
    size_t dropped = bytes_.size();
    bytes_.clear();
    return dropped;
}

double frame_assembler::deadline() const {
    return bytes_.empty() ? 1e18 : last_byte_at_ + kind_.gap_limit_s;
}

} // namespace board
