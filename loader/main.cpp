// vortatrm bur_pgm_name bios_filename: see loader.h.
#include "loader/loader.h"
#include "loader/progress.h"
#include "loader/serial_io.h"

#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0); // echo and marks show at once
    port = &host_serial_port();
    progress_decorated = host_console_is_terminal();
    return loader_run(argc, argv);
}
