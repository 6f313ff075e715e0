#include "cli/module_diff.h"

#include "cli/image_modules.h"
#include "modules/decoder.h"
#include "modules/module_file.h"

#include <algorithm>
#include <ostream>

namespace {

using bytes = std::vector<uint8_t>;

area_module read_module(FILE* image, const module_area& area) {
    area_module m;
    m.area = &area == &video_area ? "video" : "logo";
    uint8_t raw[module_header_size];
    if (!read_module_header(image, area.offset, raw)) return m;
    const module_header_fields h = decode_module_header(raw);
    m.present = module_present(area, h);
    if (!m.present) return m;
    m.expanded_size = h.expanded_size;
    m.compressed_size = h.compressed_size;
    const uint32_t size = std::min(h.compressed_size, area.largest_data);
    m.raw.assign(raw, raw + module_header_size);
    bytes data(size);
    data.resize(std::fread(data.data(), 1, size, image));
    m.raw.insert(m.raw.end(), data.begin(), data.end());
    m.exact = data.size() == h.compressed_size &&
              decode_module_data(data.data(), data.size(), m.expanded).exact();
    return m;
}

std::string sizes(std::optional<uint32_t> expanded, std::optional<uint32_t> compressed) {
    return expanded ? std::to_string(*expanded) + " bytes from " + std::to_string(*compressed)
                    : "absent";
}

} // namespace

image_modules read_image_modules(FILE* image) {
    return {read_module(image, logo_area), read_module(image, video_area)};
}

std::vector<module_difference> module_differences(const image_modules& a, const image_modules& b) {
    std::vector<module_difference> differences;
    for (size_t i = 0; i < a.size(); i++) {
        const area_module &ma = a[i], &mb = b[i];
        if (ma.present == mb.present && ma.raw == mb.raw) continue;
        module_difference d{ma.area, {}, {}, {}, {}, true};
        if (ma.present) d.expanded_a = ma.expanded_size, d.compressed_a = ma.compressed_size;
        if (mb.present) d.expanded_b = mb.expanded_size, d.compressed_b = mb.compressed_size;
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
