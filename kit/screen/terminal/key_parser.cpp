// Escape sequences understood: CSI and SS3 cursor keys (A B C D H F) and F1
// to F3 (P Q R), the numbered CSI keys (1 7 Home, 4 8 End, 5 PgUp, 6 PgDn, 3
// Del, 11 12 13 F1 to F3), the Linux console's F1 to F3 (CSI [ A, B, C), with
// any modifier parameters ignored.
#include "kit/screen/terminal/key_parser.h"

#include "kit/screen/scan_codes.h"
#include "kit/screen/screen.h"

#include <iterator>

namespace kit::detail {

constexpr uint8_t esc_byte = 0x1B;

void key_parser::feed(uint8_t byte, long now_ms) {
    pending += static_cast<char>(byte);
    arrived.push_back(now_ms);
}

void key_parser::drop(size_t count) {
    pending.erase(0, count);
    arrived.erase(arrived.begin(), arrived.begin() + static_cast<long>(count));
}

static uint16_t plain_key(uint8_t byte) {
    if (byte == '\r' || byte == '\n') return key::enter;
    if (byte == 0x7F || byte == 0x08) return key::backspace;
    if (byte == '\t') return key::tab;
    if (byte >= 0x80) return 0; // parts of multi-byte characters: not keys of the PC keyboard
    return char_key(static_cast<char>(byte));
}

// Numbers beyond this match no key; accumulating stops there, so a hostile
// digit run cannot overflow.
constexpr int largest_key_number = 99;

static uint16_t final_key(char final, int number) {
    switch (final) {
    case 'A':
        return key::up;
    case 'B':
        return key::down;
    case 'C':
        return key::right;
    case 'D':
        return key::left;
    case 'H':
        return key::home;
    case 'F':
        return key::end;
    case 'P':
        return key::f1;
    case 'Q':
        return key::f2;
    case 'R':
        return key::f3;
    case '~':
        switch (number) {
        case 1:
        case 7:
            return key::home;
        case 4:
        case 8:
            return key::end;
        case 5:
            return key::page_up;
        case 6:
            return key::page_down;
        case 3:
            return key::del;
        case 11:
            return key::f1;
        case 12:
            return key::f2;
        case 13:
            return key::f3;
        }
    }
    return 0;
}

// Length of a complete CSI / SS3 sequence at the start of s, 0 if incomplete.
// The Linux console's function keys are CSI '[' and one letter.
static size_t sequence_length(const std::string& s) {
    if (s[1] == '[' && s.size() >= 3 && s[2] == '[') return s.size() >= 4 ? 4 : 0;
    for (size_t i = 2; i < s.size(); ++i)
        if (s[i] >= 0x40 && s[i] <= 0x7E) return i + 1;
    return 0;
}

// Key word of the complete sequence of `length` bytes at the start of s, 0 for none.
static uint16_t sequence_key(const std::string& s, size_t length) {
    if (length == 4 && s[2] == '[') {
        constexpr uint16_t linux_console_keys[] = {key::f1, key::f2, key::f3};
        unsigned index = static_cast<unsigned>(s[3] - 'A');
        return index < std::size(linux_console_keys) ? linux_console_keys[index] : 0;
    }
    int number = 0;
    for (size_t i = 2; i < length && s[i] >= '0' && s[i] <= '9'; ++i)
        if (number <= largest_key_number) number = number * 10 + (s[i] - '0');
    return final_key(s[length - 1], number);
}

void key_parser::decode_one(long now_ms) {
    auto byte = static_cast<uint8_t>(pending[0]);
    if (byte != esc_byte) {
        drop(1);
        if (uint16_t k = plain_key(byte)) keys.push_back(k);
        return;
    }
    bool timed_out = now_ms - arrived[0] >= esc_wait_ms;
    if (pending.size() == 1) {
        if (timed_out) drop(1), keys.push_back(key::esc);
        return;
    }
    char second = pending[1];
    if (second == '[' || second == 'O') {
        if (size_t length = sequence_length(pending)) {
            if (uint16_t k = sequence_key(pending, length)) keys.push_back(k);
            drop(length);
            return;
        }
        if (!timed_out) return; // the rest of the sequence is on its way
    }
    drop(2);
    if (second == char(esc_byte))
        keys.push_back(key::esc);
    else if (uint16_t k = alt_key(second))
        keys.push_back(k);
}

bool key_parser::ready(long now_ms) {
    while (!pending.empty()) {
        size_t before = pending.size();
        decode_one(now_ms);
        if (pending.size() == before) break; // waiting for more bytes
    }
    return !keys.empty();
}

uint16_t key_parser::take() {
    uint16_t k = keys.front();
    keys.pop_front();
    return k;
}

long key_parser::wait_ms(long now_ms) const {
    if (pending.empty()) return -1;
    long left = esc_wait_ms - (now_ms - arrived[0]);
    return left > 0 ? left : 0;
}

void key_parser::clear() {
    pending.clear();
    arrived.clear();
    keys.clear();
}

} // namespace kit::detail
