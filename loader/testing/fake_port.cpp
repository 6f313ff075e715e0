#include "loader/testing/fake_port.h"

#include "loader/console.h"
#include "loader/state.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <stdexcept>

bool fake_port::open(const char* name) {
    if (open_error != 0) return fail(open_error);
    opened = true;
    opened_name = name;
    return true;
}

bool fake_port::get_line(line_settings& settings) {
    if (get_line_error != 0) return fail(get_line_error);
    settings = line;
    return true;
}

bool fake_port::set_line(const line_settings& settings) {
    if (set_line_error != 0) return fail(set_line_error);
    line = settings;
    return true;
}

bool fake_port::get_timeouts(port_timeouts& t) {
    if (get_timeouts_error != 0) return fail(get_timeouts_error);
    t = timeouts;
    return true;
}

bool fake_port::set_timeouts(const port_timeouts& t) {
    if (set_timeouts_error != 0) return fail(set_timeouts_error);
    timeouts = t;
    return true;
}

bool fake_port::read(uint8_t* buffer, size_t n, size_t& got) {
    got = 0;
    uint64_t total = uint64_t{timeouts.read_total_multiplier} * n + timeouts.read_total_constant;
    // Without a total time-out an empty line would have no moment at which to give up, so the test
    // is failed and the read returns empty.
    if (total == 0) {
        ADD_FAILURE() << "read without a time-out on the fake port";
        return true;
    }
    uint64_t deadline = now_ms + total;
    // Input due exactly at the deadline still counts. With a multiplier of 10, a one-byte read
    // started at 100 ms accepts events up to 110 ms.
    while (got < n && !input_.empty() && input_.front().at_ms <= deadline) {
        input_event event = input_.front();
        // A byte that was already waiting must not turn the clock back.
        now_ms = std::max(now_ms, event.at_ms);
        // Removed before the error check, so a scheduled failure hits one read and later input
        // stays readable.
        input_.pop_front();
        if (event.error != 0) return fail(event.error);
        buffer[got++] = event.byte;
    }
    // Only an empty read uses up the whole time-out; one that got some bytes returns at the time
    // of the last.
    if (got == 0) now_ms = deadline;
    return true;
}

bool fake_port::write(const uint8_t* buffer, size_t n, size_t& written) {
    written = 0;
    if (write_error != 0) return fail(write_error);
    written = short_write != 0 ? std::min(n, short_write) : n;
    writes.push_back({now_ms, line.speed, std::vector<uint8_t>(buffer, buffer + written)});
    // The record is stored first, so the callback sees it in writes. Answers belong in arrive: a
    // nested write could move the record whose bytes are being passed here.
    if (on_write) on_write(*this, writes.back().bytes);
    return true;
}

// Events stay in time order; those of the same time in the order given.
void fake_port::schedule(const input_event& event) {
    auto later = std::upper_bound(
        input_.begin(), input_.end(), event,
        [](const input_event& a, const input_event& b) { return a.at_ms < b.at_ms; });
    input_.insert(later, event);
}

void fake_port::arrive(std::string_view bytes, uint64_t delay_ms) {
    // The bytes of one call share one due time; line speed does not spread them out.
    for (char c : bytes)
        schedule({now_ms + delay_ms, 0, static_cast<uint8_t>(c)});
}

void fake_port::arrive_failure(int error, uint64_t delay_ms) {
    schedule({now_ms + delay_ms, error, 0});
}

std::string fake_port::sent() const {
    std::string all;
    for (const write_record& w : writes)
        all.append(w.bytes.begin(), w.bytes.end());
    return all;
}

// A temporary file rather than a memory stream, which the Windows C library
// lacks: the tests run on both hosts.
console_capture::memory_stream::memory_stream() : stream(std::tmpfile()) {
    if (stream == nullptr) throw std::runtime_error("console_capture: no temporary file");
}

console_capture::memory_stream::~memory_stream() {
    std::fclose(stream);
}

std::string console_capture::memory_stream::text() {
    // Flushing makes the size and the read cover what was just printed; the seek at the end lets
    // later output append.
    std::fflush(stream);
    long size = std::ftell(stream);
    std::string all(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    std::rewind(stream);
    all.resize(std::fread(all.data(), 1, all.size(), stream));
    std::fseek(stream, 0, SEEK_END);
    return all;
}

console_capture::console_capture() {
    attach();
}

void console_capture::attach() {
    loader::state.console_out = out_.stream;
    loader::state.console_report = report_.stream;
}

console_capture::~console_capture() {
    loader::state.console_out = stdout;
    loader::state.console_report = stderr;
}
