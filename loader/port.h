// The serial operations the loader asks of its host, as one table of operations.
//
// The loader's logic calls only these; each host implements them in one file
// (port_posix.cpp for termios, port_win32.cpp for Win32: the build takes the
// host's), and the tests use a fake with virtual time (testing/fake_port.h).
// Every operation that can fail returns false and leaves the host's error code
// for last_error(), as the loader prints it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

enum class parity_kind : uint8_t { none, odd, even };

// The line format fields the loader sets; a host keeps every other field of
// its own settings (flow control, modem lines, special characters) as it is.
struct line_settings {
    uint32_t speed;    // bits per second
    uint8_t data_bits; // 5 to 8
    parity_kind parity;
    uint8_t stop_bits; // 1 or 2
    bool discard_null; // drop received NUL bytes
};

// Time-outs in milliseconds. A read of n bytes ends after
// read_total_multiplier * n + read_total_constant ms, or after a gap of
// read_interval ms between two bytes; all three zero means wait for the bytes.
struct port_timeouts {
    uint32_t read_interval;
    uint32_t read_total_multiplier;
    uint32_t read_total_constant;
    uint32_t write_total_multiplier;
    uint32_t write_total_constant;
};

class serial_port {
  public:
    virtual ~serial_port() = default;

    // Opens the named port for exclusive, ordinary (blocking) reads and writes.
    virtual bool open(const char* name) = 0;
    // One line naming the device and the reason the last open failed.
    virtual std::string open_failure_detail() = 0;

    virtual bool get_line(line_settings& settings) = 0;
    virtual bool set_line(const line_settings& settings) = 0;
    virtual bool get_timeouts(port_timeouts& timeouts) = 0;
    virtual bool set_timeouts(const port_timeouts& timeouts) = 0;

    // Reads up to n bytes within the read time-outs; got is how many came
    // (0 with a true result is an empty read). When the device reports a
    // hang-up or an I/O error the read fails at once, without waiting for the
    // time-outs, and so does every later read of the vanished device.
    virtual bool read(uint8_t* buffer, size_t n, size_t& got) = 0;
    virtual bool write(const uint8_t* buffer, size_t n, size_t& written) = 0;

    virtual void sleep(uint32_t ms) = 0;
    // Milliseconds on a steady clock of any origin; the sleeps and read
    // time-outs above pass on it.
    virtual uint64_t clock_ms() = 0;
    // True once the user has asked the program to stop (Ctrl+C, or a request
    // to terminate such as SIGTERM) since open() succeeded. The first request
    // is only recorded, so that the run can stop at its next read or packet
    // and still run its closing steps; a second request ends the process at
    // once, as it would without the loader.
    virtual bool interrupted() = 0;
    virtual int last_error() = 0;
    // The last failed operation was interrupted rather than refused.
    virtual bool last_error_is_aborted() = 0;
};

// The host's implementation, not yet open: the program's one, and one more
// for each further board of a station.
serial_port& host_serial_port();
std::unique_ptr<serial_port> make_host_serial_port();

// Standard output is an interactive terminal (a console), not a file or a pipe.
bool host_console_is_terminal();
// Lets the console take the cursor movements of a station's live table
// (ANSI sequences); false when it cannot.
bool host_console_takes_cursor_moves();

// The serial ports the host has, one line each, for --list-ports: on POSIX
// the /dev/serial/by-id names with the device each points at, then the other
// terminal devices that are serial ports; on Windows the COM names.
std::vector<std::string> host_serial_port_names();

// A new file of that name, created for writing (binary), never an existing
// one or what a link there points at; null with errno set when it cannot be.
std::FILE* host_create_new_file(const std::string& path);
// Puts `from` in the place of `to` in one step, replacing a file there.
bool host_replace_file(const std::string& from, const std::string& to);
