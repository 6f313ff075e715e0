#include "loader/serial_io.h"

#include "loader/console.h"

#include <algorithm>
#include <cstdarg>

void mark_babbling() {
    if (loader::state.line_trouble == line_state::good)
        loader::state.line_trouble = line_state::babbling;
}

bool transfer_must_end() {
    return loader::state.port->interrupted() || loader::state.line_trouble != line_state::good;
}

read_result read_byte(uint8_t& byte) {
    size_t got = 0;
    bool ok = loader::state.port->read(&byte, 1, got);
    if (got == 1) return read_result::byte;
    if (ok) return read_result::empty;
    if (loader::state.port->last_error_is_aborted()) return read_result::aborted;
    loader::state.line_trouble = line_state::lost;
    return read_result::failed;
}

int configure_port(uint32_t speed) {
    line_settings settings;
    if (!loader::state.port->get_line(settings)) {
        console_print("GetCommState failed with error %d.\n", loader::state.port->last_error());
        return 2;
    }
    settings.speed = speed;
    settings.data_bits = 8;
    settings.parity = parity_kind::none;
    settings.stop_bits = 1;
    settings.discard_null = false;
    if (!loader::state.port->set_line(settings)) {
        console_print("SetCommState failed with error %d.\n", loader::state.port->last_error());
        return 3;
    }
    port_timeouts timeouts;
    if (!loader::state.port->get_timeouts(timeouts)) {
        console_print("Error: GetCommTimeouts reported error number %d.\n",
                      loader::state.port->last_error());
        return 4;
    }
    timeouts.read_interval = read_timeout_ms;         // between two bytes
    timeouts.read_total_multiplier = read_timeout_ms; // per byte asked for: one byte, one wait
    if (!loader::state.port->set_timeouts(timeouts)) {
        console_print("Error: SetCommTimeouts reported error number %d.\n",
                      loader::state.port->last_error());
        return 5;
    }
    return 0;
}

int32_t drain_input(char* buffer, size_t capacity) {
    int32_t count = 0;
    size_t stored = 0;
    const uint64_t start = loader::state.port->clock_ms();
    uint8_t byte;
    while (read_byte(byte) == read_result::byte) {
        console_echo(byte);
        ++count;
        if (buffer != nullptr && capacity != 0) {
            buffer[stored++] = static_cast<char>(byte);
            if (stored == capacity) break;
        }
        if (count >= drain_byte_limit ||
            loader::state.port->clock_ms() - start >= drain_time_limit_ms) {
            mark_babbling();
            break;
        }
    }
    return count;
}

bool wait_for_prompt(int budget) {
    int remaining = budget;
    long bytes = 0;
    uint64_t deadline = 0; // once the monitor has begun to send
    uint8_t byte;
    while (!transfer_must_end()) {
        read_result result = read_byte(byte);
        if (result == read_result::failed) return false;
        if (result == read_result::byte) {
            console_echo(byte);
            if (byte == prompt_char) return true;
            // The monitor has begun: it has as long again as the budget's
            // silence to finish, so a monitor that stops before its prompt
            // cannot hold us.
            if (bytes++ == 0)
                deadline = loader::state.port->clock_ms() +
                           static_cast<uint64_t>(budget) * read_timeout_ms;
            if (bytes >= prompt_byte_limit) {
                mark_babbling();
                return false;
            }
        } else if (bytes == 0 && --remaining <= 0) {
            return false;
        }
        if (bytes > 0 && loader::state.port->clock_ms() >= deadline) return false;
    }
    return false;
}

void send_command(const char* format, ...) {
    va_list args;
    va_start(args, format);
    int printed = std::vsnprintf(loader::state.line_buffer, line_buffer_size, format, args);
    va_end(args);
    if (printed <= 0) return;
    // Every command is short; a longer text would be cut at the buffer's end.
    size_t length = std::min(static_cast<size_t>(printed), line_buffer_size - 1);
    size_t written = 0;
    loader::state.port->write(reinterpret_cast<const uint8_t*>(loader::state.line_buffer), length,
                              written);
}
