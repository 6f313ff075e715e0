/*
 * Checks both files of a run, the burner first, and stops at the first one unfit. Each must exist,
 * be a regular file and open for reading; the sizes gathered on the way then serve the test for an
 * empty image and the fit of the burner's header block.
 */
#include "loader/run_files.h"

#include "loader/console.h"
#include "loader/outcome.h"
#include "loader/ymodem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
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

} // namespace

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
