// The loader's serial primitives, shared by the monitor dialogue and both
// senders: the open port, its set-up, one-byte reads, draining, the wait for
// the monitor's prompt, and command writes through the one line buffer.
#pragma once

#include "loader/port.h"

#include <cstddef>
#include <cstdint>

extern serial_port* port; // opened once, never closed before the process ends

constexpr size_t line_buffer_size = 100;
extern char line_buffer[line_buffer_size]; // formats commands, collects replies

constexpr uint8_t ack = 0x06;
constexpr uint8_t nak = 0x15;
constexpr uint8_t esc = 0x1B;
constexpr uint8_t eot = 0x04;
constexpr uint8_t prompt_char = ':';

// Once the monitor has begun to send, wait_for_prompt still gives up: after as
// many empty reads again as its budget, or after this many bytes without ':'.
constexpr long prompt_byte_limit = 65536;

enum class read_result { byte, empty, failed, aborted };

// One one-byte read: a byte, an empty read (time-out), or a failed call.
read_result read_byte(uint8_t& byte);

// Sets speed, 8N1, NUL bytes kept, and the 10 ms read time-outs. Returns 0, or
// 2 to 5 for the step that failed (after printing its message).
int configure_port(uint32_t speed);

// Reads and echoes bytes until an empty read, storing them in buffer (not
// terminated) when one is given; stops early once capacity bytes are stored.
int32_t drain_input(char* buffer, size_t capacity);

// Echoes what comes until the prompt ':'; budget counts empty reads before the
// first byte. Returns false on time-out.
bool wait_for_prompt(int budget);

// Formats a command into line_buffer and writes it in one write; the result of
// the write is not examined.
void send_command(const char* format, ...) __attribute__((format(printf, 1, 2)));
