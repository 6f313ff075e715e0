#include "loader/monitor.h"

#include "loader/console.h"
#include "loader/serial_io.h"

#include <cstdio>

namespace {

constexpr int reply_prompt_budget = 1500;   // empty reads, about 15 s
constexpr uint32_t dls_reply_pause_ms = 50; // the address text follows the ':'
constexpr int burner_poll_cycles = 640;     // a little over two minutes in all
constexpr uint32_t burner_poll_pause_ms = 200;

bool is_burner_signal(uint8_t byte) {
    return byte == ack || byte == nak || byte == esc;
}

} // namespace

bool get_dls_address(uint32_t& address) {
    drain_input(nullptr, 0);
    send_command("dls\n\r");
    if (!wait_for_prompt(reply_prompt_budget)) return false;
    loader::state.port->sleep(dls_reply_pause_ms);
    int32_t received = drain_input(loader::state.line_buffer, line_buffer_size);
    if (received <= 0) return false;

    // The reply is the bytes received and no more: a terminated copy of them.
    size_t length = static_cast<size_t>(received);
    char text[line_buffer_size + 1];
    for (size_t i = 0; i < length; ++i)
        text[i] = loader::state.line_buffer[i];
    text[length] = '\0';
    unsigned int number;
    if (std::sscanf(text, "%x", &number) != 1) {
        console_print("Unable to convert Vorta dls address: ");
        console_write(text, length);
        console_print("\n");
        return false;
    }
    address = number;
    return true;
}

uint8_t wait_for_burner_signal() {
    int32_t total = 0;
    for (int cycle = 0; cycle < burner_poll_cycles && !transfer_must_end(); ++cycle) {
        loader::state.port->sleep(burner_poll_pause_ms);
        int32_t received = drain_input(loader::state.line_buffer, line_buffer_size);
        for (int32_t i = 0; i < received; ++i) {
            uint8_t byte = static_cast<uint8_t>(loader::state.line_buffer[i]);
            if (is_burner_signal(byte)) return byte;
        }
        // Each drain stops at the buffer's capacity: a stream without pause
        // is caught by the total instead.
        total += received;
        if (total >= drain_byte_limit) mark_babbling();
    }
    return 0;
}
