#include "loader/run_files.h"

#include "loader/console.h"
#include "loader/outcome.h"
#include "loader/state.h"
#include "loader/ymodem.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A readable regular file; its size. The type is looked at before the file
// is opened, as opening a FIFO would wait for a writer.
bool check_file(const char* name, uintmax_t& size) {
    // With an error code given, status reports a failure instead of throwing; a path whose status
    // cannot be read counts as not existing below, and error supplies the reason.
    std::error_code error;
    fs::file_status status = fs::status(name, error);
    if (!fs::exists(status)) {
        console_print("Error opening file %s: process aborted\n", name);
        note_failure("cannot open %s: %s", name,
                     error ? error.message().c_str() : std::strerror(ENOENT));
        return false;
    }
    if (!fs::is_regular_file(status)) {
        console_print("Error: %s is not a regular file: process aborted\n", name);
        note_failure("%s is not a regular file", name);
        return false;
    }
    // Opened only to prove that it can be read, and closed again at once.
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        // Saved first, since printing may change errno before strerror gets it.
        int reason = errno;
        console_print("Error opening file %s: process aborted\n", name);
        note_failure("cannot open %s: %s", name, std::strerror(reason));
        return false;
    }
    std::fclose(file);
    size = fs::file_size(name, error);
    return !error;
}

constexpr long settings_search_start = 0x30000;
constexpr char settings_signature[] = "BCPOEM";
constexpr size_t signature_length = sizeof settings_signature - 1;

} // namespace

bool holds_settings_block(const char* name) {
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) return false;
    bool found = false;
    if (std::fseek(file, settings_search_start, SEEK_SET) == 0) {
        // Each read keeps the last bytes of the one before, so that a
        // signature across two reads is found.
        char buffer[65536];
        size_t kept = 0, got;
        while (!found && (got = std::fread(buffer + kept, 1, sizeof buffer - kept, file)) > 0) {
            std::string_view text(buffer, kept + got);
            found = text.find(settings_signature) != std::string_view::npos;
            kept = std::min(text.size(), signature_length - 1);
            std::memmove(buffer, buffer + text.size() - kept, kept);
        }
    }
    std::fclose(file);
    return found;
}

bool check_file_roles(const char* burner_name, const char* image_name) {
    bool image_has_block = holds_settings_block(image_name);
    if (!image_has_block && holds_settings_block(burner_name)) {
        console_print("Error: the burner %s holds a firmware settings block and the image %s "
                      "none: are the two files the wrong way round? process aborted\n",
                      burner_name, image_name);
        note_failure("the burner %s is a firmware image and the image %s is not: are the two "
                     "files the wrong way round? (vortatrm bur_pgm_name bios_filename)",
                     burner_name, image_name);
        return false;
    }
    if (!image_has_block && loader::state.console_report != nullptr)
        std::fprintf(loader::state.console_report,
                     "warning: the image %s holds no settings block; it is flashed as it is\n",
                     image_name);
    return true;
}

bool check_run_files(const char* burner_name, const char* image_name) {
    uintmax_t burner_size = 0, image_size = 0;
    if (!check_file(burner_name, burner_size) || !check_file(image_name, image_size)) return false;
    if (image_size == 0) {
        console_print("Error: image file %s is empty: process aborted\n", image_name);
        note_failure("the image %s is empty", image_name);
        return false;
    }
    // The Ymodem header block carries the name and the size as text, so the size's digits take
    // room from the name.
    if (!burner_name_fits(burner_name, static_cast<long>(burner_size))) {
        note_failure("the burner's name %s is too long for the Ymodem header block", burner_name);
        return false;
    }
    return true;
}
