#include "cli/image_settings.h"

#include "cli/failure.h"

#include <filesystem>

void read_image_settings(const std::string& image) {
    fail(status_file, image + ": reading images is not built yet");
}

void write_image_settings(const std::string& image, const std::string& out) {
    (void)image;
    fail(status_file, out + ": writing images is not built yet");
}

bool same_file(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}
