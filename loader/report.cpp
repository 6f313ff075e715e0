#include "loader/report.h"

#include "loader/sha256.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

std::string seconds_text(int64_t ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ms) / 1000);
    return text;
}

std::string file_object(const file_facts& f) {
    return "{\"name\": " + json_string(f.name) + ", \"size\": " + std::to_string(f.size) +
           ", \"sha256\": " + json_string(f.sha256) + "}";
}

std::string phases_object(const run_record& r) {
    std::string text = "{";
    for (size_t i = 0; i < run_step_count; ++i) {
        if (i > 0) text += ", ";
        text += json_string(run_step_names[i]) + ": " +
                (r.at[i] < 0 ? std::string("null") : seconds_text(r.at[i]));
    }
    return text + "}";
}

std::string run_object(const board_run& run) {
    const run_record& r = run.record;
    return "    {\n"
           "      \"port\": " +
           json_string(run.port) +
           ",\n"
           "      \"exit_status\": " +
           std::to_string(run.exit_status) +
           ",\n"
           "      \"flashed\": " +
           (run.exit_status == 0 ? "true" : "false") +
           ",\n"
           "      \"packets\": {\"burner\": " +
           std::to_string(r.burner_blocks) + ", \"image\": " + std::to_string(run.image_packets) +
           "},\n"
           "      \"naks\": {\"burner\": " +
           std::to_string(r.burner_naks) + ", \"image\": " + std::to_string(r.image_naks) +
           "},\n"
           "      \"seconds\": " +
           seconds_text(static_cast<int64_t>(r.end_ms - r.start_ms)) +
           ",\n"
           "      \"phases\": " +
           phases_object(r) +
           ",\n"
           "      \"monitor\": " +
           json_string(r.monitor_text) +
           ",\n"
           "      \"last_line\": " +
           json_string(r.last_line) +
           "\n"
           "    }";
}

} // namespace

std::string json_string(const std::string& bytes) {
    std::string text = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            text += '\\';
            text += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            text += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            text += escape;
        }
    }
    return text + "\"";
}

file_facts facts_of_file(const char* name) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(name, error);
    return {name, error ? 0 : static_cast<uint64_t>(size), sha256_of_file(name)};
}

std::string report_json(const file_facts& burner, const file_facts& image,
                        const std::vector<board_run>& runs, int exit_status) {
    std::string text =
        "{\n  \"burner\": " + file_object(burner) + ",\n  \"image\": " + file_object(image) +
        ",\n  \"exit_status\": " + std::to_string(exit_status) + ",\n  \"runs\": [\n";
    for (size_t i = 0; i < runs.size(); ++i)
        text += run_object(runs[i]) + (i + 1 < runs.size() ? ",\n" : "\n");
    return text + "  ]\n}\n";
}

bool write_report(const std::string& path, const std::string& text, std::string& error) {
    if (path == "-") {
        bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0;
        if (!written) error = "cannot write the report to standard output";
        return written;
    }
    // A name of its own beside the report, so the rename stays on one file system.
    std::random_device random;
    std::string temporary;
    std::FILE* file = nullptr;
    for (int tries = 0; file == nullptr && tries < 100; ++tries) {
        temporary = path + ".part-" + std::to_string(random());
        file = host_create_new_file(temporary);
        if (file == nullptr && errno != EEXIST) break;
    }
    if (file == nullptr) {
        error = "cannot create " + temporary + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fclose(file) == 0 && written;
    if (!written || !host_replace_file(temporary, path)) {
        int reason = errno;
        std::remove(temporary.c_str());
        error =
            (written ? "cannot rename " + temporary + " to " + path : "cannot write " + temporary) +
            ": " + std::strerror(reason);
        return false;
    }
    return true;
}
