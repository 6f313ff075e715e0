// What the board keeps of a run, in the output directory:
//   board.log      timestamped events
//   transcript.bin every byte the loader wrote, in order
//   monitor.bin    the bytes the loader wrote while the monitor was listening
//   commands.txt   each monitor command line with the speed it came at
//   timeline.txt   the run's phases with their start and length
//   summary.txt    key=value facts for tests to assert
// plus the received files (burner.bin, image.bin) written by their roles.
#include "tools/board/board.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace board {

namespace {

FILE* log_file = nullptr;
FILE* transcript_file = nullptr;
FILE* monitor_file = nullptr;
FILE* commands_file = nullptr;
std::map<std::string, std::string> summary;
std::vector<std::pair<std::string, double>> phases;

FILE* open_out(const char* name) {
    std::string path = state.options.out_dir + "/" + name;
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) perror(path.c_str());
    return f;
}

std::string printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        char buf[8];
        if (c == '\\')
            out += "\\\\";
        else if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else {
            snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

double now_s() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void record_open() {
    log_file = open_out("board.log");
    transcript_file = open_out("transcript.bin");
    monitor_file = open_out("monitor.bin");
    commands_file = open_out("commands.txt");
}

void log_event(const char* fmt, ...) {
    if (!log_file) return;
    fprintf(log_file, "%10.6f ", now_s());
    va_list ap;
    va_start(ap, fmt);
    // The analyzer loses the va_start above on some paths into here.
    // NOLINTNEXTLINE(clang-analyzer-valist.Uninitialized)
    vfprintf(log_file, fmt, ap);
    va_end(ap);
    fputc('\n', log_file);
}

void phase(const char* name) {
    phases.emplace_back(name, now_s());
    log_event("phase %s", name);
}

void record_transcript(uint8_t b) {
    if (transcript_file) fputc(b, transcript_file);
}

void record_monitor_byte(uint8_t b) {
    if (monitor_file) fputc(b, monitor_file);
}

void record_command(const std::string& line) {
    std::string text = printable(line);
    log_event("command at %ld: \"%s\"", state.monitor_speed, text.c_str());
    if (commands_file) fprintf(commands_file, "%ld %s\n", state.monitor_speed, text.c_str());
}

void summary_set(const std::string& key, const std::string& value) {
    summary[key] = value;
}
void summary_set_seconds(const std::string& key, double seconds) {
    char text[32];
    snprintf(text, sizeof text, "%.6f", seconds);
    summary[key] = text;
}
void summary_set(const std::string& key, long value) {
    summary[key] = std::to_string(value);
}

void write_file(const std::string& name, const std::vector<uint8_t>& data) {
    FILE* f = open_out(name.c_str());
    if (!f) return;
    if (!data.empty()) fwrite(data.data(), 1, data.size(), f);
    fclose(f);
}

void record_close() {
    if (FILE* f = open_out("timeline.txt")) {
        fprintf(f, "%10s %10s  %s\n", "start s", "length s", "phase");
        for (size_t i = 0; i < phases.size(); i++) {
            double end = i + 1 < phases.size() ? phases[i + 1].second : now_s();
            fprintf(f, "%10.3f %10.3f  %s\n", phases[i].second, end - phases[i].second,
                    phases[i].first.c_str());
        }
        fclose(f);
    }
    if (FILE* f = open_out("summary.txt")) {
        for (const auto& [key, value] : summary)
            fprintf(f, "%s=%s\n", key.c_str(), value.c_str());
        fclose(f);
    }
    for (FILE* f : {log_file, transcript_file, monitor_file, commands_file})
        if (f) fclose(f);
    log_file = transcript_file = monitor_file = commands_file = nullptr;
}

} // namespace board
