// vortatrm bur_pgm_name bios_filename: see loader.h. Alone, --help and
// --version print on standard output and end with 0.
#include "loader/loader.h"
#include "loader/progress.h"
#include "loader/serial_io.h"
#include "loader/state.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* help_tail =
    "The port \"COM1\" is the device in VORTATRM_COM1 (default /dev/ttyS0).\n"
    "Exit status: 0 flashed, 1 nothing happened on the target (wrong arguments,\n"
    "port, no sign-on), 2 the monitor answered but the run did not complete.\n"
    "See vortatrm(1); vortaboard(1) rehearses a run without hardware.\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("vortatrm %s\n", PROGRAM_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        print_usage();
        std::fputs(help_tail, stdout);
        return 0;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0); // echo and marks show at once
    loader::state.port = &host_serial_port();
    loader::state.progress_decorated = host_console_is_terminal();
    return loader_run(argc, argv);
}
