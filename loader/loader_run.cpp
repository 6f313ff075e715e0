/*
 * Runs one board from the port's open to the last line. loader_run checks the call and the files,
 * flash_board stamps the times around run_on_port, and that waits for the sign-on before
 * flash_target sends anything. They share this thread's loader::state, where the steps, the
 * download address and the transfer's result are left. Once the monitor has answered,
 * restore_line_speed follows on success and failure alike, before the last line is reported.
 */
#include "loader/loader.h"

#include "loader/console.h"
#include "loader/monitor.h"
#include "loader/outcome.h"
#include "loader/run_files.h"
#include "loader/serial_io.h"
#include "loader/sp_sender.h"
#include "loader/state.h"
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

// The run goes straight to its closing steps once the user has asked it to
// stop or the line has failed; notes why.
bool run_cut_short() {
    // An interrupt is looked at first, so it is the reason noted when the line has failed as well.
    if (loader::state.port->interrupted())
        note_failure("interrupted (the monitor and the port were set back to 9600)");
    else if (loader::state.line_trouble == line_state::lost)
        note_failure("the line was lost (the device hung up or failed)");
    else if (loader::state.line_trouble == line_state::babbling)
        note_failure("the line sends without pause");
    return transfer_must_end();
}

// After the burner's signal: the image, unless the burner refused with ESC.
void send_image(uint8_t signal, const char* image_name) {
    if (signal == esc) {
        note_failure("the burner refused to start (ESC)");
        // The closing db and d commands follow a refusal too, so a prompt is awaited first.
        wait_for_prompt(prompt_budget);
        return;
    }
    loader::enter_phase(run_phase::image);
    loader::reached(run_step::image_start);
    sp_send_file(image_name);
    loader::reached(run_step::image_end);
    run_cut_short();
}

// Sign-on to the end of the image transfer. True when the burner was sent
// and started and the whole image was taken.
bool flash_target(const char* burner_name, const char* image_name) {
    loader::reached(run_step::speed_change);
    send_command("speed  38  0  \n\r\n\r");
    drain_input(nullptr, 0);
    // The command above had to go out at the old speed; only after it does the port change, and
    // the line end below is the first text sent at 38400.
    configure_port(38400);
    drain_input(nullptr, 0);
    if (run_cut_short()) return false;
    loader::state.port->sleep(speed_change_pause_ms);
    send_command("\n\r");
    wait_for_prompt(prompt_budget);

    loader::reached(run_step::dls);
    // The monitor is not asked for an address once the run is cut short. The check after it
    // catches an interrupt or a lost line during the exchange, which would otherwise be noted as a
    // missing address.
    bool have_address = !run_cut_short() && get_dls_address(loader::state.dls_address);
    if (run_cut_short()) return false;
    if (!have_address) {
        console_print("Error getting download address\n");
        note_failure("no download address from the monitor");
        return false;
    }
    loader::reached(run_step::burner_start);
    bool burner_sent = ymodem_send_file(burner_name, loader::state.dls_address);
    loader::reached(run_step::burner_end);
    if (run_cut_short()) return false;
    if (!burner_sent) {
        note_failure("the monitor did not take the burner %s", burner_name);
        return false;
    }
    loader::state.port->sleep(burner_start_pause_ms);
    wait_for_prompt(prompt_budget);

    loader::reached(run_step::ready);
    // Hex without a prefix: 0x7c0 gives "g 7c0:0".
    send_command("g %x:0\n\r", loader::state.dls_address);
    uint8_t signal = wait_for_burner_signal();
    // A cut during the wait skips the image, but the db and d commands below are sent in any case.
    if (!run_cut_short()) send_image(signal, image_name);

    send_command("db %x:0\n\r", loader::state.dls_address);
    loader::state.port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
    send_command("d\n\r");
    loader::state.port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
    // Only ESC counts as a refusal here; with another signal value the transfer's own result
    // decides.
    return signal != esc && loader::state.image_transfer.complete;
}

// Leaves the monitor and the port at 9600, whatever happened before.
void restore_line_speed() {
    loader::reached(run_step::closing);
    loader::enter_phase(run_phase::closing);
    send_command("speed   96  0  \n\r\n\r");
    drain_input(nullptr, 0);
    // The mirror of the speed change: the command leaves at the current speed, then the port goes
    // back to 9600.
    configure_port(9600);
    loader::state.port->sleep(command_reply_pause_ms);
    drain_input(nullptr, 0);
}

// Before the monitor has answered: nothing was sent to the target.
int refused(const char* reason) {
    if (reason != nullptr) note_failure("%s", reason);
    report_not_flashed();
    return exit_no_monitor;
}

// The run from the port's open to its last line; the exit status.
int run_on_port(const char* port, const char* burner_name, const char* image_name) {
    serial_port& line = *loader::state.port;
    if (!line.open(port)) {
        console_print("CreateFile failed with error %d.\n", line.last_error());
        return refused(line.open_failure_detail().c_str());
    }
    console_print("Serial port %s successfully reconfigured.\n"
                  "Power up the target with the A23 jumper installed now\n",
                  port);
    if (int result = configure_port(9600); result != 0) {
        console_print("Error configuring serial port: %d\n", result);
        return refused("the port could not be set up");
    }
    drain_input(nullptr, 0);
    if (!wait_for_prompt(sign_on_budget)) {
        // The wait also ends early on an interrupt; this is asked before the message, so that it
        // is not told as a timeout.
        if (line.interrupted()) return refused("interrupted before the monitor answered");
        console_print("Timeout waiting for target reset string. Please try again\n");
        return refused("no sign-on from the target's monitor");
    }
    loader::reached(run_step::sign_on);
    loader::enter_phase(run_phase::burner);
    bool flashed = flash_target(burner_name, image_name);
    // Needed even after a failure, because flash_target may have left both ends at 38400.
    restore_line_speed();
    if (!flashed) {
        report_not_flashed();
        return exit_not_flashed;
    }
    report_flashed(image_name, loader::state.image_transfer.packets_taken,
                   loader::state.image_transfer.ms);
    return exit_flashed;
}

} // namespace

void print_usage() {
    for (const char* line : usage_lines)
        console_print("%s", line);
}

int loader_run(int argc, char** argv) {
    if (argc != 3) {
        print_usage();
        return exit_no_monitor;
    }
    // The check has noted its own reason, so none is passed.
    if (!check_run_files(argv[1], argv[2])) return refused(nullptr);
    return flash_board(port_name, argv[1], argv[2]);
}

int flash_board(const char* port, const char* burner_name, const char* image_name) {
    loader::state_value& s = loader::state;
    // Taken before the port is opened, so the record's span includes the wait for power-up.
    s.record.start_ms = s.port->clock_ms();
    int status = run_on_port(port, burner_name, image_name);
    s.record.end_ms = s.port->clock_ms();
    loader::enter_phase(run_phase::done);
    return status;
}
