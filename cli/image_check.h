// bioscfg check: whether an image is sound for the board, check by check.
//
// The settings block: found at or after 0x30000 and whole; no stored value
// that names no option ("???"), no hex value wider than its page's digits.
// Each module (logo at 0, video at 0xB000): its 27-byte header coherent (header
// length 27, module type 5, the video's 00 00 FC FF, a compressed size within
// the area and the image, the expanded size that of its data) and its data
// exact -lh5- (modules/decoder.h). A module whose expanded bytes compress
// again to the very data stored is reported as made by this builder; one made
// by another encoder may decode exactly and still differ, which is no problem.
#pragma once

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct module_area;

struct check_finding {
    check_finding(std::string what_, bool ok_, std::string text_)
        : what(std::move(what_)), ok(ok_), text(std::move(text_)) {}
    std::string what; // "settings", a setting's key, "logo" or "video"
    bool ok;
    std::string text;
    // For a module whose data was decoded:
    std::optional<uint32_t> expanded_size, compressed_size;
    std::optional<bool> made_by_this_builder;
};

// The findings of one area of `image` (open for reading, `image_size` bytes).
std::vector<check_finding> check_module_area(FILE* image, uint64_t image_size,
                                             const module_area& area);

// Every finding of `image`: the block, each setting at fault, the two areas.
// Fails with status_file when the image cannot be read.
std::vector<check_finding> check_image(const std::string& image);

// "WHAT<tab>ok|problem<tab>TEXT", one a line.
void print_findings(std::ostream& out, const std::vector<check_finding>& findings);
// One JSON document: {"image", "ok", "findings": [{"what", "ok", "text", and for a
// decoded module "expanded_size", "compressed_size", "made_by_this_builder"}]}.
void print_findings_json(std::ostream& out, const std::string& image,
                         const std::vector<check_finding>& findings);
