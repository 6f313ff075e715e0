// The loader's serial primitives, shared by the monitor dialogue and both
// senders: the open port, its set-up, one-byte reads, draining, the wait for
// the monitor's prompt, and command writes through the one line buffer.
#pragma once

#include "loader/state.h"

#include <cstddef>
#include <cstdint>

constexpr uint8_t ack = 0x06;
constexpr uint8_t nak = 0x15;
constexpr uint8_t esc = 0x1B;
constexpr uint8_t eot = 0x04;
constexpr uint8_t prompt_char = ':';

constexpr uint32_t read_timeout_ms = 10; // an empty read, as configure_port sets it

// Bounds for a line that sends without pause, far above anything the monitor
// or the burner sends in a run (a sign-on, echoes, a dump line: a few hundred
// bytes, each reply ended by a gap of one read time-out). A drain gives up
// after drain_byte_limit bytes or drain_time_limit_ms; once the monitor has
// begun to send, wait_for_prompt gives up after prompt_byte_limit bytes
// without ':' or as long again as its budget of empty reads would last.
constexpr int32_t drain_byte_limit = 4096; // more than 1 s of data at 38400 bits/s
constexpr uint64_t drain_time_limit_ms = 2000;
constexpr long prompt_byte_limit = 4096;

// The line sends without pause; a lost line stays lost.
void mark_babbling();

// The run must end its transfer or wait at the next read or packet: the user
// asked to stop, or the line is lost or babbling.
bool transfer_must_end();

enum class read_result { byte, empty, failed, aborted };

// One one-byte read: a byte, an empty read (time-out), or a failed call (which
// marks the line lost).
read_result read_byte(uint8_t& byte);

// Sets speed, 8N1, NUL bytes kept, and the 10 ms read time-outs. Returns 0, or
// 2 to 5 for the step that failed (after printing its message).
int configure_port(uint32_t speed);

// Reads and echoes bytes until an empty read, storing them in buffer (not
// terminated) when one is given; stops early once capacity bytes are stored,
// or at its bounds (the line is then babbling).
int32_t drain_input(char* buffer, size_t capacity);

// Echoes what comes until the prompt ':'; budget counts empty reads before the
// first byte. Returns false on time-out, at its bounds, on a failed read, or
// when transfer_must_end().
bool wait_for_prompt(int budget);

// Formats a command into line_buffer and writes it in one write; the result of
// the write is not examined.
void send_command(const char* format, ...) __attribute__((format(PRINTF_FORMAT, 1, 2)));
