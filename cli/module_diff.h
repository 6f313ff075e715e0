// The logo and video modules of two images compared: which differ, their
// sizes, and whether what they expand to differs.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// What one image holds in the two areas, read while it is open.
struct area_module {
    const char* area = ""; // "logo" or "video"
    bool present = false;  // module_present (cli/image_modules.h)
    uint32_t expanded_size = 0, compressed_size = 0;
    std::vector<uint8_t> raw;      // the header and as much of the data as the image holds
    std::vector<uint8_t> expanded; // the data decoded, when exact
    bool exact = false;
};
// The logo's, then the video's.
using image_modules = std::array<area_module, 2>;
image_modules read_image_modules(FILE* image);

struct module_difference {
    std::string area; // "logo" or "video"
    // Per image: the header's sizes when a module is there.
    std::optional<uint32_t> expanded_a, compressed_a, expanded_b, compressed_b;
    bool data_differs; // the expanded bytes differ, or either does not decode exactly
};

// The areas whose module (header and data) is not the same bytes in both.
std::vector<module_difference> module_differences(const image_modules& a, const image_modules& b);

// "AREA<tab>module<tab>SIZES_A<tab>SIZES_B<tab>data differs|same data", SIZES
// "E bytes from C" or "absent".
void print_module_differences(std::ostream& out, const std::vector<module_difference>& d);
// {"area", "expanded_size_a", "compressed_size_a", "expanded_size_b",
// "compressed_size_b" (null when absent), "data_differs"} each.
nlohmann::ordered_json module_differences_json(const std::vector<module_difference>& d);
