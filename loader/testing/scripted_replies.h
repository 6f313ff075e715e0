// The far end of a sender's tests that answers each write from a script: the
// n-th write (a frame, a packet, or the same one again) is answered by the
// n-th reply, which arrives delay_ms after it; once the script is used up the
// far end stays silent. reply_case is one row of such a table.
#pragma once

#include "loader/testing/fake_port.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct scripted_replies {
    std::vector<std::string> replies;
    uint64_t delay_ms = 0;
    size_t writes = 0; // seen so far

    void attach(fake_port& fake) {
        fake.on_write = [this](fake_port& f, const std::vector<uint8_t>&) {
            if (writes < replies.size()) f.arrive(replies[writes], delay_ms);
            ++writes;
        };
    }
};

// A sender's answer to a script: what it returned, how often it wrote, and
// the marks and messages it printed.
struct reply_case {
    const char* name;
    std::vector<std::string> replies;
    uint64_t delay_ms;
    int result;
    size_t writes;
    std::string marks;
};

inline void PrintTo(const reply_case& c, std::ostream* os) {
    *os << c.name;
}
