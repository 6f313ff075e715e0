// The ending file: what the process leaves behind when it ends before the
// program has made its own orderly exit. Prepared outside any handler, in two
// slots: a new one is filled in the slot the writer does not read, then made
// the one it reads in one store, so an ending signal that comes at any moment
// writes one whole version, never a half-updated one.
#include "kit/screen/state.h"

#include <csignal>
#include <cstdlib>

namespace kit {
using namespace detail;

namespace {

ending_file slots[2];
volatile sig_atomic_t current_slot = 0;

void write_at_exit() {
    write_ending_file();
}

} // namespace

const ending_file& detail::prepared_ending_file() {
    return slots[current_slot];
}

void set_ending_file(const std::string& path, const std::string& bytes, const std::string& notice,
                     const std::string& failure_notice) {
    // Registered with the first file, so that it runs after the exit handlers
    // registered later (the lines of a fatal error): its notice is the last line.
    static bool registered = false;
    if (!registered) std::atexit(write_at_exit);
    registered = true;
    int next = 1 - current_slot;
    slots[next] = {path, path.empty() ? "" : path + "~", bytes, notice, failure_notice};
    current_slot = next;
}

void clear_ending_file() {
    int next = 1 - current_slot;
    slots[next] = {};
    current_slot = next;
}

} // namespace kit
