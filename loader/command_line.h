// vortatrm's command line beyond the two file names: the ports (--port, as
// often as there are boards), the report (--report FILE), --list-ports,
// --help and --version. A call without any of these options is the classic
// `vortatrm bur_pgm_name bios_filename` on "COM1", which loader_run takes as
// it always has.
#pragma once

#include <string>
#include <vector>

struct loader_call {
    bool with_options = false; // any of the options below was given
    bool help = false, version = false, list_ports = false;
    std::vector<std::string> ports; // in the order given
    std::string report;             // empty: none; "-": standard output
    std::vector<std::string> files; // the burner and the image, when the call is right
    std::string error;              // why the call is wrong; empty when it is right
};

loader_call parse_loader_call(int argc, char** argv);
