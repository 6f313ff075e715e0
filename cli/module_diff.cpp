#include "cli/module_diff.h"

#include "cli/image_modules.h"
#include "modules/decoder.h"
#include "modules/module_file.h"
#include <algorithm>
#include <ostream>

namespace {

using bytes = std::vector<uint8_t>;

struct area_module {
    bool present = false;
    module_header_fields header{};
    bytes raw;      // the header and as much of the data as the image holds
    bytes expanded; // its data decoded, when exact
    bool exact = false;
};

// A module is there when its header is the builder's kind (27 bytes, type 5)
// and, for the video, carries the firmware's mark.
area_module read_module(FILE* image, const module_area& area) {
    area_module m;
    uint8_t raw[module_header_size];
    if (!read_module_header(image, area.offset, raw)) return m;
    m.header = decode_module_header(raw);
    m.present = m.header.header_length == module_header_size && m.header.module_type == 5 &&
                (&area != &video_area || video_present(m.header));
    if (!m.present) return m;
    const uint32_t size = std::min(m.header.compressed_size, area.largest_data);
    m.raw.assign(raw, raw + module_header_size);
    bytes data(size);
    data.resize(std::fread(data.data(), 1, size, image));
    m.raw.insert(m.raw.end(), data.begin(), data.end());
    m.exact = data.size() == m.header.compressed_size &&
              decode_module_data(data.data(), data.size(), m.expanded).exact();
    return m;
}

std::string sizes(std::optional<uint32_t> expanded, std::optional<uint32_t> compressed) {
    return expanded ? std::to_string(*expanded) + " bytes from " + std::to_string(*compressed)
                    : "absent";
}

} // namespace

std::vector<module_difference> module_differences(const std::string& image_a,
                                                  const std::string& image_b) {
    image_reader a(image_a), b(image_b);
    std::vector<module_difference> differences;
    for (const module_area* area : {&logo_area, &video_area}) {
        const area_module ma = read_module(a.stream, *area), mb = read_module(b.stream, *area);
        if (ma.present == mb.present && ma.raw == mb.raw) continue;
        module_difference d{area == &video_area ? "video" : "logo", {}, {}, {}, {}, true};
        if (ma.present)
            d.expanded_a = ma.header.expanded_size, d.compressed_a = ma.header.compressed_size;
        if (mb.present)
            d.expanded_b = mb.header.expanded_size, d.compressed_b = mb.header.compressed_size;
        d.data_differs = !(ma.exact && mb.exact && ma.expanded == mb.expanded);
        differences.push_back(d);
    }
    return differences;
}

void print_module_differences(std::ostream& out, const std::vector<module_difference>& d) {
    for (const module_difference& m : d)
        out << m.area << "\tmodule\t" << sizes(m.expanded_a, m.compressed_a) << '\t'
            << sizes(m.expanded_b, m.compressed_b) << '\t'
            << (m.data_differs ? "data differs" : "same data") << '\n';
}

nlohmann::ordered_json module_differences_json(const std::vector<module_difference>& d) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    auto number = [](std::optional<uint32_t> n) {
        return n ? nlohmann::ordered_json(*n) : nlohmann::ordered_json(nullptr);
    };
    for (const module_difference& m : d)
        list.push_back({{"area", m.area},
                        {"expanded_size_a", number(m.expanded_a)},
                        {"compressed_size_a", number(m.compressed_a)},
                        {"expanded_size_b", number(m.expanded_b)},
                        {"compressed_size_b", number(m.compressed_b)},
                        {"data_differs", m.data_differs}});
    return list;
}
