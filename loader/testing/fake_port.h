// A port for the loader's tests, with virtual time: sleeps and read
// time-outs advance `now_ms`, so minutes of protocol run in microseconds.
// The far end is a callback that sees every write and schedules replies.
#pragma once

#include "loader/port.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class fake_port final : public serial_port {
  public:
    struct write_record {
        uint64_t at_ms;
        uint32_t speed; // line speed when written
        std::vector<uint8_t> bytes;
    };
    using far_end = std::function<void(fake_port&, const std::vector<uint8_t>&)>;

    bool open(const char* name) override;
    std::string open_failure_detail() override { return "detail of the open failure"; }
    bool get_line(line_settings& settings) override;
    bool set_line(const line_settings& settings) override;
    bool get_timeouts(port_timeouts& timeouts) override;
    bool set_timeouts(const port_timeouts& timeouts) override;
    bool read(uint8_t* buffer, size_t n, size_t& got) override;
    bool write(const uint8_t* buffer, size_t n, size_t& written) override;
    void sleep(uint32_t ms) override { now_ms += ms; }
    uint64_t clock_ms() override { return now_ms; }
    bool interrupted() override { return now_ms >= interrupt_at_ms; }
    int last_error() override { return error_; }
    bool last_error_is_aborted() override { return error_ == aborted_error; }

    // Bytes that arrive delay_ms from now; a read failing with error.
    void arrive(std::string_view bytes, uint64_t delay_ms = 0);
    void arrive_failure(int error, uint64_t delay_ms = 0);
    // Everything written, in order.
    std::string sent() const;

    // The code a host reports for an aborted read: POSIX's EINTR (a read
    // interrupted by a signal) unless a test plays the Win32 host, whose
    // ERROR_OPERATION_ABORTED comes only from a cancelled read.
    static constexpr int posix_aborted_error = 4;
    static constexpr int win32_aborted_error = 995;
    int aborted_error = posix_aborted_error;

    uint64_t now_ms = 0;
    bool opened = false;
    std::string opened_name;
    line_settings line{9600, 8, parity_kind::none, 1, false};
    port_timeouts timeouts{};
    uint64_t interrupt_at_ms = UINT64_MAX; // Ctrl+C from this time on
    std::vector<write_record> writes;
    far_end on_write;

    // Faults: a non-zero error makes that operation fail with it.
    int open_error = 0;
    int get_line_error = 0;
    int set_line_error = 0;
    int get_timeouts_error = 0;
    int set_timeouts_error = 0;
    int write_error = 0;
    size_t short_write = 0; // non-zero: a write stops after this many bytes

  private:
    struct input_event {
        uint64_t at_ms;
        int error; // 0 for a byte
        uint8_t byte;
    };
    void schedule(const input_event& event);
    bool fail(int error) {
        error_ = error;
        return false;
    }
    std::deque<input_event> input_;
    int error_ = 0;
};

// Collects what the loader prints while it lives: the console stream and the
// run's last line(s) on standard error.
class console_capture {
  public:
    console_capture();
    ~console_capture();
    console_capture(const console_capture&) = delete;
    console_capture& operator=(const console_capture&) = delete;
    void attach(); // the run's console streams are these (again, after a reset)
    std::string text() { return out_.text(); }
    std::string report() { return report_.text(); }

  private:
    struct memory_stream {
        memory_stream();
        ~memory_stream();
        memory_stream(const memory_stream&) = delete;
        memory_stream& operator=(const memory_stream&) = delete;
        std::string text(); // everything written so far
        std::FILE* stream;
    };
    memory_stream out_, report_;
};
