// vortatrm, the serial flash loader.
//
// One run carries a burner program and a firmware image to the target board
// over "COM1" (or the port --port names): it waits for the ROM monitor's
// sign-on, switches both ends to 38400 bits per second, asks for the download
// address ("dls"), sends the burner by Ymodem ("yload", ymodem.h), starts it
// ("g"), sends the image to it as simple packets (sp_sender.h), then sends
// "db" and "d" and sets both ends back to 9600. The monitor's output is
// echoed to the console as it arrives. Several --port options run one board
// per port at once (station.h), each on its own thread with its own run state
// (state.h); --report keeps the run's record as JSON (report.h).
//
// Owns: the run and its exit status, the monitor dialogue (monitor.h), the
// serial primitives (serial_io.h), both senders, the command line
// (command_line.h), the checks of the files (run_files.h), the station and
// the report. Calls only the port layer (port.h), whose host implementation
// is port_posix.cpp or port_win32.cpp (with host_files_*.cpp and
// port_list_*.cpp), and the C++ library.
#pragma once

// Exit statuses of a run.
constexpr int exit_flashed = 0;     // burner sent and started, every image packet taken
constexpr int exit_no_monitor = 1;  // usage, port or sign-on failure: the target untouched
constexpr int exit_not_flashed = 2; // failed after the monitor answered

// The whole run of `vortatrm bur_pgm_name bios_filename` on "COM1", through
// the port in loader::state; returns the exit status.
int loader_run(int argc, char** argv);

// One board's run on the named port with files already checked, from the
// port's open to the last line, on this thread's loader::state (its port not
// yet open); returns the exit status and leaves the run's record in the state.
int flash_board(const char* port, const char* burner_name, const char* image_name);

// The usage text a wrong call prints, on the console.
void print_usage();
