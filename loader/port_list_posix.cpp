// The serial ports of a Linux host: /dev/serial/by-id names first (they carry
// the adapter's USB serial number and stay the same across replugging), each
// with the device it points at, then the terminal devices of /sys/class/tty
// that sit on hardware (a device link), less the 8250 ports the kernel found
// no UART behind (type 0).
#include "loader/port.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> sorted_entries(const fs::path& dir) {
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A tty of the kernel's class that is a serial port with a UART behind it.
bool is_serial_tty(const fs::path& entry) {
    std::error_code error;
    if (!fs::exists(entry / "device", error)) return false; // virtual consoles, ptys
    std::ifstream type(entry / "type");
    int kind = -1;
    return !(type >> kind) || kind != 0; // no type: not an 8250 port (USB, ACM)
}

} // namespace

std::vector<std::string> host_serial_port_names() {
    std::vector<std::string> lines;
    for (const fs::path& link : sorted_entries("/dev/serial/by-id")) {
        std::error_code error;
        fs::path device = fs::canonical(link, error);
        lines.push_back(link.string() + (error ? "" : " -> " + device.string()));
    }
    for (const fs::path& entry : sorted_entries("/sys/class/tty"))
        if (is_serial_tty(entry)) lines.push_back("/dev/" + entry.filename().string());
    return lines;
}
