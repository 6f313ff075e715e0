// The settings half of bioscfg check, and the findings printed.
#include "cli/image_check.h"

#include "cli/failure.h"
#include "cli/image_settings.h"
#include "cli/settings_view.h"
#include "cli/state.h"
#include "modules/module_file.h"
#include "settings/field_text.h"

#include <nlohmann/json.hpp>

#include <ostream>

namespace {

// The settings whose stored values no page can show as they are.
void check_settings(std::vector<check_finding>& findings) {
    for (const shown_setting& s : shown_settings()) {
        const field_record& field = *s.key->field;
        const int digits = s.key->page->hex_digits;
        // A page of 2 digits shows 8 bits: 0x1FF >> 8 is 1 and is reported, 0xFF >> 8 is 0 and
        // passes.
        if (field.kind == hex_field && s.raw >> (4 * digits) != 0)
            findings.push_back({s.key->key, false,
                                "stored value " + s.text + " is wider than the page's " +
                                    std::to_string(digits) + " hexadecimal digits"});
        else if (field.kind != hex_field && s.text == no_such_option)
            findings.push_back({s.key->key, false,
                                "stored value " + std::to_string(s.raw) +
                                    " names no option (the page shows \"???\")"});
    }
}

// Leaves the stream at its end. A failed ftell gives -1, returned as 0 so that it does not turn
// into a huge unsigned size.
uint64_t size_of(FILE* image) {
    std::fseek(image, 0, SEEK_END);
    const long size = std::ftell(image);
    return size < 0 ? 0 : static_cast<uint64_t>(size);
}

} // namespace

// A missing or cut-short settings block becomes a finding, and the module areas are still checked.
// Any other failure, such as a file that cannot be opened, is thrown on and ends the check.
std::vector<check_finding> check_image(const std::string& image) {
    std::vector<check_finding> findings;
    try {
        read_image_settings(image);
        char where[16];
        std::snprintf(where, sizeof where, "0x%X", cli::state.block_offset);
        findings.push_back({"settings", true, std::string("block at ") + where});
        check_settings(findings);
    } catch (const cli_failure& f) {
        if (f.status != status_no_block) throw;
        // The message names the image first; the finding says the rest.
        const std::string named = image + ": ";
        // For the image a.img, "a.img: no settings block ..." loses its first 7 characters; a
        // message without that prefix is kept whole.
        const bool prefixed = f.message.rfind(named, 0) == 0;
        findings.emplace_back("settings", false, f.message.substr(prefixed ? named.size() : 0));
    }
    // Still open after the catch above: read_image_settings stores the stream before it searches
    // for the block and does not close it when the search fails.
    FILE* file = cli::state.source;
    const uint64_t size = size_of(file);
    for (const module_area* area : {&logo_area, &video_area}) {
        std::vector<check_finding> more = check_module_area(file, size, *area);
        findings.insert(findings.end(), more.begin(), more.end());
    }
    return findings;
}

void print_findings(std::ostream& out, const std::vector<check_finding>& findings) {
    for (const check_finding& f : findings)
        out << f.what << '\t' << (f.ok ? "ok" : "problem") << '\t' << f.text << '\n';
}

void print_findings_json(std::ostream& out, const std::string& image,
                         const std::vector<check_finding>& findings) {
    // Made an array from the start, so that no findings print as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    bool ok = true;
    for (const check_finding& f : findings) {
        nlohmann::ordered_json entry = {{"what", f.what}, {"ok", f.ok}, {"text", f.text}};
        // An optional value that is not set leaves its key out of the entry, rather than printing
        // null.
        if (f.expanded_size) entry["expanded_size"] = *f.expanded_size;
        if (f.compressed_size) entry["compressed_size"] = *f.compressed_size;
        if (f.made_by_this_builder) entry["made_by_this_builder"] = *f.made_by_this_builder;
        list.push_back(entry);
        // One problem makes the whole image not ok, whatever findings follow.
        ok = ok && f.ok;
    }
    // An image name may hold bytes that are not UTF-8. By default dump throws on them; with
    // replace it writes U+FFFD in their place.
    out << nlohmann::ordered_json{{"image", image}, {"ok", ok}, {"findings", list}}.dump(
               2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}
