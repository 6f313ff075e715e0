// libFuzzer target: any byte stream, fed in one burst, byte by byte with the
// parser consulted in between, or slower than the lone-Esc wait, decodes
// without fault; the first two decode to the same keys, and every byte is
// decided once the wait has run out.
#include "kit/screen/terminal/key_parser.h"

#include <cstdlib>
#include <vector>

using kit::detail::esc_wait_ms;
using kit::detail::key_parser;

namespace {

// Feeds byte i at i * step_ms; consults the parser after each byte when `poll`.
std::vector<uint16_t> decode(const uint8_t* data, size_t size, long step_ms, bool poll) {
    key_parser parser;
    std::vector<uint16_t> keys;
    auto collect = [&](long now) {
        while (parser.ready(now))
            keys.push_back(parser.take());
    };
    long now = 0;
    for (size_t i = 0; i < size; ++i, now += step_ms) {
        parser.feed(data[i], now);
        if (poll) collect(now);
    }
    long done = now + esc_wait_ms;
    collect(done);
    if (parser.wait_ms(done) != -1) abort(); // bytes left undecided
    for (uint16_t k : keys)
        if (k == 0) abort();
    return keys;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (decode(data, size, 0, false) != decode(data, size, 0, true)) abort();
    decode(data, size, esc_wait_ms + 10, true);
    return 0;
}
