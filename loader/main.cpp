// vortatrm bur_pgm_name bios_filename, and the production line's options:
// see loader.h and command_line.h. --help, --version and --list-ports print
// on standard output and end with 0.
#include "loader/command_line.h"
#include "loader/console.h"
#include "loader/loader.h"
#include "loader/outcome.h"
#include "loader/report.h"
#include "loader/run_files.h"
#include "loader/serial_io.h"
#include "loader/state.h"
#include "loader/station.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* help_tail =
    "\n"
    "   vortatrm [--port PORT]... [--report FILE] bur_pgm_name bios_filename\n"
    "   vortatrm --list-ports\n\n"
    "--port PORT    the board's port, in place of \"COM1\" (a device such as\n"
    "               /dev/serial/by-id/..., COM7 on Windows); give it once per board\n"
    "               to flash several boards at once\n"
    "--report FILE  write the run's record as JSON to FILE (- for standard output)\n"
    "--list-ports   print the host's serial ports, one a line\n\n"
    "Without --port, \"COM1\" is the device in VORTATRM_COM1 (default /dev/ttyS0).\n"
    "Exit status: 0 flashed (every board), 1 nothing happened on the target (wrong\n"
    "arguments, files, port, no sign-on), 2 a monitor answered but its board's\n"
    "run did not complete.\n"
    "See vortatrm(1); vortaboard(1) rehearses a run without hardware.\n";

// The files, checked once before any port is opened; the last line when not.
bool files_fit(const char* burner, const char* image) {
    if (check_run_files(burner, image) && check_file_roles(burner, image)) return true;
    report_not_flashed();
    return false;
}

// One board on the program's own port, as the classic call runs it.
board_run single_board(const std::string& port, const char* burner, const char* image) {
    loader::state.port = &host_serial_port();
    loader::state.progress_decorated = host_console_is_terminal();
    int status = flash_board(port.c_str(), burner, image);
    return {port, status, loader::state.image_transfer.packets_taken, loader::state.record};
}

void print_station_lines(const std::vector<board_run>& runs) {
    std::fputs(result_table(runs).c_str(), stdout);
    std::fflush(stdout);
    for (const board_run& r : runs)
        std::fprintf(stderr, "%s: %s\n", r.port.c_str(), r.record.last_line.c_str());
}

int run_with_options(const loader_call& call) {
    const char* burner = call.files[0].c_str();
    const char* image = call.files[1].c_str();
    if (!files_fit(burner, image)) return exit_no_monitor;
    std::vector<std::string> ports = call.ports;
    if (ports.empty()) ports.emplace_back("COM1");
    std::vector<board_run> runs;
    if (ports.size() == 1) {
        runs.push_back(single_board(ports[0], burner, image));
    } else {
        runs = run_station(ports, burner, image);
        print_station_lines(runs);
    }
    int status = station_status(runs);
    std::string error;
    if (!call.report.empty() &&
        !write_report(call.report,
                      report_json(facts_of_file(burner), facts_of_file(image), runs, status),
                      error))
        std::fprintf(stderr, "vortatrm: the report was not written: %s\n", error.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv) {
    loader_call call = parse_loader_call(argc, argv);
    if (!call.error.empty() && call.with_options) {
        std::fprintf(stderr, "vortatrm: %s\n", call.error.c_str());
        print_usage();
        return exit_no_monitor;
    }
    if (call.version) {
        std::printf("vortatrm %s\n", PROGRAM_VERSION);
        return 0;
    }
    if (call.help) {
        print_usage();
        std::fputs(help_tail, stdout);
        return 0;
    }
    if (call.list_ports) {
        for (const std::string& line : host_serial_port_names())
            std::printf("%s\n", line.c_str());
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0); // echo and marks show at once
    if (!call.with_options) {
        // The classic call: two files and "COM1" (any other count, the usage).
        if (argc != 3) return loader_run(argc, argv);
        if (!files_fit(argv[1], argv[2])) return exit_no_monitor;
        return single_board("COM1", argv[1], argv[2]).exit_status;
    }
    return run_with_options(call);
}
