#include "loader/loader.h"

#include "loader/console.h"
#include "loader/monitor.h"
#include "loader/serial_io.h"
#include "loader/sp_sender.h"
#include "loader/ymodem.h"

namespace {

const char* const usage_lines[] = {
    "Proper command for invoking this application is:\n\n",
    "   vortatrm bur_pgm_name bios_filename\n\n",
    "bur_pgm_name must identify the file (with extension) for\n",
    "   Vorta BUR application for programming your flash\n",
    "bios_filename must identify the file to be burnt into the flash\n",
};

constexpr const char* port_name = "COM1";
constexpr int sign_on_budget = 3000; // empty reads, about 30 s for the user to power up
constexpr int prompt_budget = 1500;  // empty reads, about 15 s
constexpr uint32_t speed_change_pause_ms = 2000;
constexpr uint32_t burner_start_pause_ms = 1000;
constexpr uint32_t command_reply_pause_ms = 1000;

// Sign-on to the end of the image transfer. True when the burner was sent
// and started and the whole image was taken.
bool flash_target(const char* burner_name, const char* image_name) {
    send_command("speed  38  0  \n\r\n\r");
    drain_input(nullptr, 0);
    configure_port(38400);
    drain_input(nullptr, 0);
    port->sleep(speed_change_pause_ms);
    send_command("\n\r");
    wait_for_prompt(prompt_budget);

    if (!get_dls_address(dls_address)) {
        console_print("Error getting download address\n");
        return false;
    }
    if (!ymodem_send_file(burner_name, dls_address)) return false;
    port->sleep(burner_start_pause_ms);
    wait_for_prompt(prompt_budget);

    send_command("g %x:0\n\r", dls_address);
    bool started = wait_for_burner_signal() != esc;
    if (started)
        sp_send_file(image_name);
    else
        wait_for_prompt(prompt_budget);

    send_command("db %x:0\n\r", dls_address);
    port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
    send_command("d\n\r");
    port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
    return started && image_complete;
}

// Leaves the monitor and the port at 9600, whatever happened before.
void restore_line_speed() {
    send_command("speed   96  0  \n\r\n\r");
    drain_input(nullptr, 0);
    configure_port(9600);
    port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
}

} // namespace

int loader_run(int argc, char** argv) {
    if (argc != 3) {
        for (const char* line : usage_lines)
            console_print("%s", line);
        return exit_no_monitor;
    }
    if (!port->open(port_name)) {
        console_print("CreateFile failed with error %d.\n", port->last_error());
        console_print("%s\n", port->open_failure_detail().c_str());
        return exit_no_monitor;
    }
    console_print("Serial port %s successfully reconfigured.\n"
                  "Power up the target with the A23 jumper installed now\n",
                  port_name);
    if (int result = configure_port(9600); result != 0) {
        console_print("Error configuring serial port: %d\n", result);
        return exit_no_monitor;
    }
    drain_input(nullptr, 0);
    if (!wait_for_prompt(sign_on_budget)) {
        console_print("Timeout waiting for target reset string. Please try again\n");
        return exit_no_monitor;
    }
    bool flashed = flash_target(argv[1], argv[2]);
    restore_line_speed();
    return flashed ? exit_flashed : exit_not_flashed;
}
