// The module half of bioscfg check: one area's header and data.
#include "cli/image_check.h"

#include "modules/compressor.h"
#include "modules/decoder.h"
#include "modules/module_file.h"
#include "modules/state.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

using bytes = std::vector<uint8_t>;

const char* name_of(const module_area& area) {
    return &area == &video_area ? "video" : "logo";
}

std::string hex(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// The header's own faults, one text each.
std::vector<std::string> header_problems(const module_header_fields& h, const module_area& area,
                                         uint64_t image_size) {
    std::vector<std::string> problems;
    if (h.header_length != module_header_size)
        problems.push_back("header length " + std::to_string(h.header_length) + ", not 27");
    if (h.module_type != 5)
        problems.push_back("module type " + std::to_string(h.module_type) + ", not 5");
    if (&area == &video_area && !video_present(h))
        problems.push_back("the header does not begin 00 00 FC FF (the video firmware's mark)");
    if (h.compressed_size > area.largest_data)
        problems.push_back("compressed size " + std::to_string(h.compressed_size) +
                           " is above the area's " + std::to_string(area.largest_data) + " bytes");
    else if (area.offset + module_header_size + uint64_t(h.compressed_size) > image_size)
        problems.push_back("its " + std::to_string(h.compressed_size) +
                           " bytes of data run past the image's end");
    return problems;
}

// Whether the compressor, given `expanded`, writes exactly `data`. The
// compressor writes to streams: a temporary file each way; no answer when
// none can be made.
std::optional<bool> compresses_to(const bytes& expanded, const bytes& data) {
    if (data.empty()) return expanded.empty(); // the builder's module of an empty input
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::optional<bool> same;
    if (in && out && std::fwrite(expanded.data(), 1, expanded.size(), in) == expanded.size()) {
        if (CompressModuleData(in, false, out) != 0) {
            std::fclose(in);
            std::fclose(out);
            throw modules::state.stop; // the compressor's own end: run_bioscfg ends with it
        }
        bytes made(data.size() + 1);
        std::rewind(out);
        same = std::fread(made.data(), 1, made.size(), out) == data.size() &&
               std::equal(data.begin(), data.end(), made.begin());
    }
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    return same;
}

} // namespace

std::vector<check_finding> check_module_area(FILE* image, uint64_t image_size,
                                             const module_area& area) {
    const std::string what = name_of(area);
    auto problem = [&](const std::string& text) { return check_finding{what, false, text}; };
    uint8_t raw[module_header_size];
    if (!read_module_header(image, area.offset, raw))
        return {problem("the image ends inside the module header at " + hex(area.offset))};
    const module_header_fields h = decode_module_header(raw);
    std::vector<check_finding> findings;
    for (const std::string& text : header_problems(h, area, image_size))
        findings.emplace_back(what, false, text);
    if (h.compressed_size > area.largest_data ||
        area.offset + module_header_size + uint64_t(h.compressed_size) > image_size)
        return findings; // no data to look at

    bytes data(h.compressed_size), expanded;
    if (!data.empty() && std::fread(data.data(), 1, data.size(), image) != data.size())
        return {problem("its data cannot be read")};
    const data_check check = decode_module_data(data.data(), data.size(), expanded);
    if (!check.exact()) {
        findings.push_back(problem("data not exact -lh5-: " + describe(check)));
        return findings;
    }
    if (expanded.size() != h.expanded_size)
        findings.push_back(problem("the header's expanded size " + std::to_string(h.expanded_size) +
                                   " is not its data's " + std::to_string(expanded.size())));
    if (!findings.empty()) return findings;
    const std::optional<bool> ours = compresses_to(expanded, data);
    const char* maker = !ours   ? ", not compared with this builder's (no temporary file)"
                        : *ours ? ", made by this builder"
                                : ", not the stream this builder makes of them";
    check_finding ok{what, true,
                     "exact -lh5-, " + std::to_string(expanded.size()) + " bytes from " +
                         std::to_string(data.size()) + maker};
    ok.expanded_size = static_cast<uint32_t>(expanded.size());
    ok.compressed_size = static_cast<uint32_t>(data.size());
    ok.made_by_this_builder = ours;
    return {ok};
}
