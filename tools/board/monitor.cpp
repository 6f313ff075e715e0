// The ROM monitor: signs on once the user "powers up" the board, echoes every
// byte it takes, and runs a command line when CR ends it (LF is echoed and
// otherwise ignored, so the loader's LF CR is one line end and a command that
// hands the line to a transfer has taken all of its bytes). An empty line
// gets a fresh prompt. A speed change takes effect as soon as its line ends,
// so the rest of what the loader sent at the old speed arrives garbled, as it
// would on a real line.
#include "tools/board/board.h"

#include <cstdio>
#include <sstream>

namespace board {

namespace {

constexpr const char* prompt = "\r\n:";
constexpr int dump_bytes = 16; // one line of "db" / "d" output

std::string line;
double configured_at = -1;
uint32_t dump_offset = 0;
uint32_t dump_segment = 0;

// "38" -> 38400 and so on: the monitor takes the first digits of the speed.
long speed_of(const std::string& word) {
    static const std::map<std::string, long> speeds = {{"12", 1200},  {"24", 2400},  {"48", 4800},
                                                       {"96", 9600},  {"19", 19200}, {"38", 38400},
                                                       {"57", 57600}, {"11", 115200}};
    auto it = speeds.find(word);
    return it == speeds.end() ? 0 : it->second;
}

// "7c0:0" -> segment 0x7c0; false when it is not hex digits, ':' and digits.
bool parse_address(const std::string& arg, uint32_t& segment) {
    size_t colon = arg.find(':');
    if (colon == 0 || colon == std::string::npos) return false;
    std::string digits = arg.substr(0, colon);
    char* end = nullptr;
    segment = static_cast<uint32_t>(strtoul(digits.c_str(), &end, 16));
    return *end == '\0';
}

void dump_line() {
    char text[128];
    int n = snprintf(text, sizeof text, "\r\n%04X:%04X ", dump_segment, dump_offset);
    std::string out(text, static_cast<size_t>(n));
    for (int i = 0; i < dump_bytes; i++, dump_offset++) {
        uint8_t b = dump_offset < state.burner_memory.size() ? state.burner_memory[dump_offset] : 0;
        snprintf(text, sizeof text, " %02X", b);
        out += text;
    }
    line_send(out);
}

void run_address_command(const std::string& cmd, const std::string& arg) {
    uint32_t segment = 0;
    summary_set(cmd + "_arg", arg);
    if (!parse_address(arg, segment)) {
        line_send("\r\nBad address");
        monitor_prompt();
        return;
    }
    if (cmd == "yload") {
        phase("ymodem");
        if (!state.options.rb_dir.empty()) {
            if (!bridge_start()) monitor_prompt();
        } else {
            ymodem_start(now_s());
        }
    } else if (cmd == "g") {
        phase("burner");
        summary_set("g_with_burner", state.burner_loaded ? 1 : 0);
        burner_start(now_s());
    } else { // db
        phase("db and d");
        dump_segment = segment;
        dump_offset = 0;
        dump_line();
        monitor_prompt();
    }
}

void execute(const std::string& text) {
    record_command(text);
    std::istringstream words(text);
    std::string cmd, arg;
    words >> cmd >> arg;
    if (cmd == state.options.babble_after) line_babble();
    if (cmd == "speed" && speed_of(arg)) {
        state.monitor_back_at_9600 = speed_of(arg) == 9600 && state.monitor_speed != 9600;
        state.monitor_speed = speed_of(arg);
        summary_set("monitor_speed", state.monitor_speed);
        phase(state.monitor_speed == 9600 ? "speed 9600" : "speed up");
    } else if (cmd == "dls") {
        phase("dls");
        line_send(state.options.dls_reply);
        monitor_prompt();
    } else if (cmd == "yload" || cmd == "g" || cmd == "db") {
        run_address_command(cmd, arg);
    } else if (cmd == "d") {
        dump_line();
        monitor_prompt();
    } else {
        line_send("\r\n?");
        monitor_prompt();
    }
}

} // namespace

void monitor_prompt() {
    line_send(prompt);
}

void monitor_byte(uint8_t b) {
    record_monitor_byte(b);
    line_send_byte(b);     // echo
    if (b == '\n') return; // Enter is CR; the loader's LF before it is only echoed
    if (b != '\r') {
        line.push_back(static_cast<char>(b));
        return;
    }
    std::string text;
    text.swap(line);
    if (text.empty())
        monitor_prompt();
    else
        execute(text);
}

double monitor_tick(double now) {
    if (state.monitor_signed_on || state.options.no_signon) return 1e18;
    if (!line_configured()) return now + 0.01;
    if (configured_at < 0) configured_at = now;
    double at = configured_at + state.options.power_up_ms / 1000.0;
    if (now < at) return at;
    state.monitor_signed_on = true;
    phase("sign-on");
    set_mode(board_mode::monitor);
    line_send(state.options.signon);
    if (state.options.babble_after == "signon") line_babble();
    return 1e18;
}

} // namespace board
