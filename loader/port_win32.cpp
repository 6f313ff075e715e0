// Win32 host of the port layer: the serial port through CreateFileA, the
// device control block (GetCommState / SetCommState), the time-outs
// (GetCommTimeouts / SetCommTimeouts), ReadFile / WriteFile and Sleep, each
// failure's code from GetLastError.
//
// "COM1" is the real COM1 unless the environment variable VORTATRM_COM1 names
// another port (COM7, as Device Manager shows it). COM names are opened as
// \\.\COMn, the form COM10 and above need and the lower ones accept.
//
// The port is opened without sharing and without FILE_FLAG_OVERLAPPED, so
// every read and write blocks until it is done or its time-out ends. The line
// settings change only speed, byte size, parity, stop bits and fNull; the DCB
// read last keeps every other field (flow control, DTR and RTS, XON/XOFF
// characters and limits, error and end-of-file characters) as the driver
// reported it.
//
// From the first open on, Ctrl+C and Ctrl+Break go to a console control
// handler: the first one sets a flag the loader reads; a later one is left to
// the default handler, which ends the process at once.
#include "loader/port_win32.h"

#include "loader/port.h"

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <windows.h>

namespace {

std::atomic<bool> stop_requested{false};

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI on_console_control(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    return stop_requested.exchange(true) ? FALSE : TRUE;
}

// Once, from whichever board's thread opens its port first.
void watch_stop_requests() {
    static std::mutex guard;
    static bool watching = false;
    std::lock_guard<std::mutex> lock(guard);
    if (!watching) watching = SetConsoleCtrlHandler(on_console_control, TRUE) != 0;
}

class win32_port final : public serial_port {
  public:
    bool open(const char* name) override;
    std::string open_failure_detail() override;
    bool get_line(line_settings& settings) override;
    bool set_line(const line_settings& settings) override;
    bool get_timeouts(port_timeouts& timeouts) override;
    bool set_timeouts(const port_timeouts& timeouts) override;
    bool read(uint8_t* buffer, size_t n, size_t& got) override;
    bool write(const uint8_t* buffer, size_t n, size_t& written) override;
    void sleep(uint32_t ms) override { Sleep(ms); }
    uint64_t clock_ms() override { return GetTickCount64(); }
    bool interrupted() override { return stop_requested; }
    int last_error() override { return static_cast<int>(error_); }
    bool last_error_is_aborted() override { return error_ == ERROR_OPERATION_ABORTED; }

  private:
    bool fail() {
        error_ = GetLastError();
        return false;
    }

    HANDLE handle_ = INVALID_HANDLE_VALUE;
    DWORD error_ = 0;
    std::string path_;
    DCB dcb_{}; // as GetCommState last reported it
    bool have_dcb_ = false;
};

// "COM" and digits, in any case.
bool is_com_name(const std::string& name) {
    if (name.size() < 4 || _strnicmp(name.c_str(), "COM", 3) != 0) return false;
    for (size_t i = 3; i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// The system's text for an error code, without its line end.
std::string system_message(DWORD error) {
    char text[256] = "";
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, text, sizeof text, nullptr);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1])))
        --length;
    return length > 0 ? std::string(text, length) : "error " + std::to_string(error);
}

bool win32_port::open(const char* name) {
    path_ = win32_device_path(name);
    handle_ = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0 /* not shared */, nullptr,
                          OPEN_EXISTING, 0 /* not overlapped */, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return fail();
    watch_stop_requests();
    return true;
}

std::string win32_port::open_failure_detail() {
    return describe_win32_open_failure(path_, error_);
}

bool win32_port::get_line(line_settings& settings) {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    if (!GetCommState(handle_, &dcb)) return fail();
    dcb_ = dcb;
    have_dcb_ = true;
    settings.speed = dcb.BaudRate;
    settings.data_bits = dcb.ByteSize;
    settings.parity = dcb.Parity == ODDPARITY    ? parity_kind::odd
                      : dcb.Parity == EVENPARITY ? parity_kind::even
                                                 : parity_kind::none;
    settings.stop_bits = dcb.StopBits == TWOSTOPBITS ? 2 : 1;
    settings.discard_null = dcb.fNull != 0;
    return true;
}

bool win32_port::set_line(const line_settings& settings) {
    if (!have_dcb_) {
        line_settings current;
        if (!get_line(current)) return false;
    }
    DCB dcb = dcb_;
    dcb.BaudRate = settings.speed;
    dcb.ByteSize = settings.data_bits;
    dcb.Parity = settings.parity == parity_kind::odd    ? ODDPARITY
                 : settings.parity == parity_kind::even ? EVENPARITY
                                                        : NOPARITY;
    dcb.StopBits = settings.stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fNull = settings.discard_null ? TRUE : FALSE;
    if (!SetCommState(handle_, &dcb)) return fail();
    dcb_ = dcb;
    return true;
}

bool win32_port::get_timeouts(port_timeouts& timeouts) {
    COMMTIMEOUTS t{};
    if (!GetCommTimeouts(handle_, &t)) return fail();
    timeouts = {t.ReadIntervalTimeout, t.ReadTotalTimeoutMultiplier, t.ReadTotalTimeoutConstant,
                t.WriteTotalTimeoutMultiplier, t.WriteTotalTimeoutConstant};
    return true;
}

bool win32_port::set_timeouts(const port_timeouts& timeouts) {
    COMMTIMEOUTS t{};
    t.ReadIntervalTimeout = timeouts.read_interval;
    t.ReadTotalTimeoutMultiplier = timeouts.read_total_multiplier;
    t.ReadTotalTimeoutConstant = timeouts.read_total_constant;
    t.WriteTotalTimeoutMultiplier = timeouts.write_total_multiplier;
    t.WriteTotalTimeoutConstant = timeouts.write_total_constant;
    if (!SetCommTimeouts(handle_, &t)) return fail();
    return true;
}

bool win32_port::read(uint8_t* buffer, size_t n, size_t& got) {
    DWORD count = 0;
    BOOL ok = ReadFile(handle_, buffer, static_cast<DWORD>(n), &count, nullptr);
    got = count;
    return ok ? true : fail();
}

bool win32_port::write(const uint8_t* buffer, size_t n, size_t& written) {
    DWORD count = 0;
    BOOL ok = WriteFile(handle_, buffer, static_cast<DWORD>(n), &count, nullptr);
    written = count;
    return ok ? true : fail();
}

} // namespace

std::string win32_device_path(const char* port_name) {
    std::string name = port_name;
    const char* chosen = std::getenv("VORTATRM_COM1");
    if (std::strcmp(port_name, "COM1") == 0 && chosen != nullptr && *chosen != '\0') name = chosen;
    return is_com_name(name) ? "\\\\.\\" + name : name;
}

std::string describe_win32_open_failure(const std::string& path, unsigned long error) {
    std::string text = "cannot open " + path + ": " + system_message(error);
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        text += " (no such port: Device Manager lists the COM numbers under Ports (COM & LPT); "
                "set VORTATRM_COM1 to the one to use, e.g. COM7)";
    else if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION)
        text += " (another program holds the port)";
    return text;
}

std::unique_ptr<serial_port> make_host_serial_port() {
    return std::make_unique<win32_port>();
}

bool host_console_takes_cursor_moves() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (!GetConsoleMode(out, &mode)) return false;
    return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

bool host_console_is_terminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

serial_port& host_serial_port() {
    static win32_port host;
    return host;
}
