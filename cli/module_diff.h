// The logo and video modules of two images compared: which differ, their
// sizes, and whether what they expand to differs.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct module_difference {
    std::string area; // "logo" or "video"
    // Per image: the header's sizes when a module is there.
    std::optional<uint32_t> expanded_a, compressed_a, expanded_b, compressed_b;
    bool data_differs; // the expanded bytes differ, or either does not decode exactly
};

// The areas whose module (header and data) is not the same bytes in both.
// Fails with status_file when an image cannot be read.
std::vector<module_difference> module_differences(const std::string& image_a,
                                                  const std::string& image_b);

// "AREA<tab>module<tab>SIZES_A<tab>SIZES_B<tab>data differs|same data", SIZES
// "E bytes from C" or "absent".
void print_module_differences(std::ostream& out, const std::vector<module_difference>& d);
// {"area", "expanded_size_a", "compressed_size_a", "expanded_size_b",
// "compressed_size_b" (null when absent), "data_differs"} each.
nlohmann::ordered_json module_differences_json(const std::vector<module_difference>& d);
