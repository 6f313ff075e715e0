#include "loader/monitor.h"
#include "loader/serial_io.h"
#include "loader/testing/port_fixture.h"

#include <string>

namespace {

using serial_io = port_fixture;

// The pointer to member lets one loop break a different operation of fake_port in each row.
struct setup_fault {
    int fake_port::*error; // the operation made to fail
    int result;
    const char* message;
};

TEST_F(serial_io, configure_port_sets_format_and_read_timeouts_only) {
    // The format fields and the two read time-outs that must change start from other values, so a
    // setting that configure_port skips shows up. The write time-outs 4 and 5 must come through
    // untouched.
    fake.line = {9600, 7, parity_kind::even, 2, true};
    fake.timeouts = {1, 2, 0, 4, 5};
    EXPECT_EQ(configure_port(38400), 0);
    EXPECT_EQ(fake.line.speed, 38400u);
    EXPECT_EQ(fake.line.data_bits, 8);
    EXPECT_EQ(fake.line.parity, parity_kind::none);
    EXPECT_EQ(fake.line.stop_bits, 1);
    EXPECT_FALSE(fake.line.discard_null);
    EXPECT_EQ(fake.timeouts.read_interval, 10u);
    // With a constant of 0, a one-byte read waits at most 10 * 1 + 0 = 10 ms; the time bounds in
    // the later tests build on this.
    EXPECT_EQ(fake.timeouts.read_total_multiplier, 10u);
    EXPECT_EQ(fake.timeouts.read_total_constant, 0u);
    EXPECT_EQ(fake.timeouts.write_total_multiplier, 4u);
    EXPECT_EQ(fake.timeouts.write_total_constant, 5u);
    EXPECT_EQ(console.text(), "");
}

TEST_F(serial_io, configure_port_reports_the_step_that_failed) {
    const setup_fault faults[] = {
        {&fake_port::get_line_error, 2, "GetCommState failed with error 13.\n"},
        {&fake_port::set_line_error, 3, "SetCommState failed with error 13.\n"},
        {&fake_port::get_timeouts_error, 4, "Error: GetCommTimeouts reported error number 13.\n"},
        {&fake_port::set_timeouts_error, 5, "Error: SetCommTimeouts reported error number 13.\n"},
    };
    std::string expected;
    for (const setup_fault& fault : faults) {
        fake_port failing;
        failing.*fault.error = 13;
        loader::state.port = &failing;
        EXPECT_EQ(configure_port(9600), fault.result) << fault.message;
        expected += fault.message;
    }
    EXPECT_EQ(console.text(), expected);
}

TEST_F(serial_io, drain_echoes_until_a_gap_and_stops_when_the_buffer_is_full) {
    fake.arrive("abc");
    fake.arrive("late", 50); // after a gap of more than one read time-out
    EXPECT_EQ(drain_input(nullptr, 0), 3);
    EXPECT_EQ(console.text(), "abc");

    // Moves the clock past the 50 ms arrival, so "late" is already waiting when the next drain
    // starts.
    fake.now_ms += 100;
    char buffer[3];
    EXPECT_EQ(drain_input(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "lat");
    EXPECT_EQ(drain_input(nullptr, 0), 1); // the byte past the capacity is still there
    EXPECT_EQ(console.text(), "abclate");
}

TEST_F(serial_io, drain_delivers_null_bytes_and_stops_on_a_failed_read) {
    // The explicit length keeps the embedded zero and the 'b' after it; a plain literal would end
    // at the zero.
    fake.arrive(std::string("a\0b", 3));
    fake.arrive_failure(5);
    // Queued behind the failure: a drain that read on after the error would return 4 instead of 3.
    fake.arrive("z");
    char buffer[10];
    EXPECT_EQ(drain_input(buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
}

// A line that sends without pause: a drain stops at its byte or time bound.
TEST_F(serial_io, drain_is_bounded_by_bytes_and_time_on_a_babbling_line) {
    fake.arrive(std::string(drain_byte_limit + 1000, 'x'));
    EXPECT_EQ(drain_input(nullptr, 0), drain_byte_limit);
    EXPECT_EQ(loader::state.line_trouble, line_state::babbling);

    fake_port trickle; // a byte every 5 ms: never a gap of one read time-out
    trickle.timeouts = fake.timeouts;
    loader::state.port = &trickle;
    for (uint64_t at = 0; at < 10000; at += 5)
        trickle.arrive("y", at);
    int32_t count = drain_input(nullptr, 0);
    EXPECT_LT(count, drain_byte_limit);
    EXPECT_GE(trickle.now_ms, drain_time_limit_ms);
    EXPECT_LE(trickle.now_ms, drain_time_limit_ms + 10);
}

// A hang-up or a Ctrl+C ends the wait at the next read, whatever its budget.
TEST_F(serial_io, wait_for_prompt_ends_at_once_on_a_failed_read_or_an_interrupt) {
    fake.arrive("Mon", 100);
    fake.arrive_failure(5, 200);
    EXPECT_FALSE(wait_for_prompt(3000));
    EXPECT_LE(fake.now_ms, 210u);
    EXPECT_EQ(loader::state.line_trouble, line_state::lost);

    fake_port quiet;
    quiet.timeouts = fake.timeouts;
    quiet.interrupt_at_ms = 500;
    loader::reset_state();
    loader::state.port = &quiet;
    EXPECT_FALSE(wait_for_prompt(3000));
    EXPECT_LE(quiet.now_ms, 510u);
}

struct prompt_case {
    const char* name;
    std::string input; // arrives at arrival_ms, then silence
    uint64_t arrival_ms;
    int budget;
    bool found;
    uint64_t ends_by_ms; // virtual time at which the wait must have ended
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// prompt_case; failures then show the case name instead of raw bytes.
void PrintTo(const prompt_case& c, std::ostream* os) {
    *os << c.name;
}

class wait_for_prompt_cases : public port_fixture,
                              public ::testing::WithParamInterface<prompt_case> {};

TEST_P(wait_for_prompt_cases, ends_on_the_prompt_or_in_bounded_time) {
    const prompt_case& c = GetParam();
    fake.arrive(c.input, c.arrival_ms);
    EXPECT_EQ(wait_for_prompt(c.budget), c.found);
    EXPECT_LE(fake.now_ms, c.ends_by_ms);
    std::string echoed = console.text();
    // Comparing only as many characters as were echoed accepts a wait that ended early, but not
    // altered, reordered or invented output.
    EXPECT_EQ(echoed, c.input.substr(0, echoed.size()));
}

// Longer than the wait may read and free of colons, so it can end neither on a prompt nor by
// running out of input first.
const std::string babble(prompt_byte_limit + 100, 'x');

// The budget counts empty reads of 10 ms: 3000 of them make 30000 ms, so a sign-on at 29900 is
// found and one at 30100 is missed. The stalled monitor may use a whole budget of 1500 reads,
// 15000 ms, after its last byte at 5000. The babbling one has to stop within 1000 ms, long before
// its budget, which leaves the byte limit to end it.
INSTANTIATE_TEST_SUITE_P(
    cases, wait_for_prompt_cases,
    ::testing::Values(
        prompt_case{"silence_counts_empty_reads", "", 0, 3000, false, 30000},
        prompt_case{"sign_on_just_inside_the_budget", "Monitor\r\n:", 29900, 3000, true, 29900},
        prompt_case{"sign_on_after_the_budget", "Monitor\r\n:", 30100, 3000, false, 30000},
        prompt_case{"monitor_stops_before_its_prompt", "Monit", 5000, 1500, false, 5000 + 15000},
        prompt_case{"monitor_babbles_without_a_prompt", babble, 0, 1500, false, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(serial_io, several_colons_the_first_ends_the_wait) {
    fake.arrive("Mon: v1: ready\r\n:");
    EXPECT_TRUE(wait_for_prompt(3000));
    EXPECT_EQ(console.text(), "Mon:");
    // What follows the first colon, " v1: ready\r\n:", is 13 bytes and must still be unread.
    EXPECT_EQ(drain_input(nullptr, 0), 13);
}

TEST_F(serial_io, a_command_is_one_write_without_its_terminating_zero) {
    send_command("g %x:0\n\r", 0x7c0u);
    ASSERT_EQ(fake.writes.size(), 1u);
    // sent() keeps zero bytes, so a terminator on the wire would make the string one character
    // longer and fail here.
    EXPECT_EQ(fake.sent(), "g 7c0:0\n\r");
}

struct dls_case {
    const char* name;
    std::string reply; // what the monitor sends after the echo of "dls"
    bool found;
    uint32_t address;
    std::string message; // printed after the echo
};

void PrintTo(const dls_case& c, std::ostream* os) {
    *os << c.name;
}

class dls_cases : public port_fixture, public ::testing::WithParamInterface<dls_case> {};

TEST_P(dls_cases, reads_the_number_after_the_first_colon) {
    const dls_case& c = GetParam();
    fake.on_write = [&](fake_port& f, const std::vector<uint8_t>&) { f.arrive(c.reply); };
    // A marker value that no row expects: reporting success without storing an address fails the
    // comparison below.
    uint32_t address = 0xdeadbeef;
    EXPECT_EQ(get_dls_address(address), c.found);
    EXPECT_EQ(fake.sent(), "dls\n\r");
    if (c.found) {
        EXPECT_EQ(address, c.address);
    }
    std::string out = console.text();
    // Only the tail is compared, because the echo of the reply comes first; an empty message
    // therefore matches any output.
    EXPECT_EQ(out.substr(out.size() - c.message.size()), c.message);
}

// The message expected for this reply holds 100 of its 120 characters, which pins how much text
// after the colon is kept.
const std::string long_reply = ":" + std::string(120, 'z');

// The text after the first colon is what gets converted: a leading blank is skipped, either letter
// case is accepted, and a second colon ends the digits. In "no_digits" the two spaces before zz
// are one from the message and one from the reply. With nothing after the colon, or no reply at
// all, the call fails without a conversion message.
INSTANTIATE_TEST_SUITE_P(
    cases, dls_cases,
    ::testing::Values(dls_case{"blank_digits_crlf", "dls\r\nDLS: 7c0\r\n:", true, 0x7c0, ""},
                      dls_case{"upper_case_digits", "DLS:7C0:", true, 0x7c0, ""},
                      dls_case{"no_digits", "DLS: zz\r\n:", false, 0,
                               "Unable to convert Vorta dls address:  zz\r\n:\n"},
                      dls_case{"only_the_bytes_received", long_reply, false, 0,
                               "Unable to convert Vorta dls address: " + std::string(100, 'z') +
                                   "\n"},
                      dls_case{"nothing_after_the_colon", "DLS:", false, 0, "DLS:"},
                      dls_case{"no_reply", "", false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
