#include "loader/serial_io.h"

#include "loader/console.h"

#include <algorithm>
#include <cstdarg>

serial_port* port = nullptr;
char line_buffer[line_buffer_size];

read_result read_byte(uint8_t& byte) {
    size_t got = 0;
    bool ok = port->read(&byte, 1, got);
    if (got == 1) return read_result::byte;
    if (ok) return read_result::empty;
    return port->last_error_is_aborted() ? read_result::aborted : read_result::failed;
}

int configure_port(uint32_t speed) {
    line_settings settings;
    if (!port->get_line(settings)) {
        console_print("GetCommState failed with error %d.\n", port->last_error());
        return 2;
    }
    settings.speed = speed;
    settings.data_bits = 8;
    settings.parity = parity_kind::none;
    settings.stop_bits = 1;
    settings.discard_null = false;
    if (!port->set_line(settings)) {
        console_print("SetCommState failed with error %d.\n", port->last_error());
        return 3;
    }
    port_timeouts timeouts;
    if (!port->get_timeouts(timeouts)) {
        console_print("Error: GetCommTimeouts reported error number %d.\n", port->last_error());
        return 4;
    }
    timeouts.read_interval = 10;         // ms between two bytes
    timeouts.read_total_multiplier = 10; // ms per byte asked for: one byte, one 10 ms wait
    if (!port->set_timeouts(timeouts)) {
        console_print("Error: SetCommTimeouts reported error number %d.\n", port->last_error());
        return 5;
    }
    return 0;
}

int32_t drain_input(char* buffer, size_t capacity) {
    int32_t count = 0;
    size_t stored = 0;
    uint8_t byte;
    while (read_byte(byte) == read_result::byte) {
        console_print("%c", byte);
        ++count;
        if (buffer != nullptr && capacity != 0) {
            buffer[stored++] = static_cast<char>(byte);
            if (stored == capacity) break;
        }
    }
    return count;
}

bool wait_for_prompt(int budget) {
    int remaining = budget;
    bool sending = false;
    long bytes = 0;
    uint8_t byte;
    for (;;) {
        if (read_byte(byte) != read_result::byte) {
            if (--remaining <= 0) return false;
            continue;
        }
        console_print("%c", byte);
        if (byte == prompt_char) return true;
        if (!sending) {
            // The monitor has begun: it gets a fresh allowance of silence,
            // so a monitor that stops before its prompt cannot hold us.
            sending = true;
            remaining = budget;
        }
        if (++bytes >= prompt_byte_limit) return false;
    }
}

void send_command(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int printed = std::vsnprintf(line_buffer, line_buffer_size, format, args);
    va_end(args);
    if (printed <= 0) return;
    // Every command is short; a longer text would be cut at the buffer's end.
    size_t length = std::min(static_cast<size_t>(printed), line_buffer_size - 1);
    size_t written = 0;
    port->write(reinterpret_cast<const uint8_t*>(line_buffer), length, written);
}
