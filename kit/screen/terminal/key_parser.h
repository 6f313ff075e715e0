// Turns the bytes a terminal sends into BIOS key words. Time is given from
// outside (milliseconds on any steady clock), so the lone-Esc rule can be
// tested without waiting: an ESC followed by nothing for esc_wait_ms is Esc;
// ESC and a character sent together are Alt with that character's key.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kit::detail {

constexpr long esc_wait_ms = 50; // a terminal sends an escape sequence in one burst

class key_parser {
  public:
    void feed(uint8_t byte, long now_ms);
    // Decodes what can be decoded by now; true when a key is ready.
    bool ready(long now_ms);
    uint16_t take(); // the oldest ready key (call only when ready)
    // Milliseconds until a pending ESC must be decided, -1 when none is pending.
    long wait_ms(long now_ms) const;
    void clear();

  private:
    void decode_one(long now_ms);
    void drop(size_t count);
    std::string pending;       // bytes not yet decoded
    std::vector<long> arrived; // when each of them came

    std::deque<uint16_t> keys;
};

} // namespace kit::detail
