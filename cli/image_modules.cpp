#include "cli/image_modules.h"

#include "cli/dry_run.h"
#include "cli/failure.h"
#include "cli/image_settings.h"
#include "cli/private_folder.h"
#include "cli/state.h"
#include "kit/files/files.h"
#include "modules/decoder.h"
#include "modules/module_file.h"
#include "modules/state.h"
#include "settings/image.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <vector>

namespace {

using bytes = std::vector<uint8_t>;

// Compares addresses, so an area must be passed on by reference; a copy of video_area would be
// called 'logo'.
const char* name_of(const module_area& area) {
    return &area == &video_area ? "video" : "logo";
}

// Callers set errno to 0 before the call that may fail, so an old error is not reported as its
// cause.
std::string reason() {
    return errno ? std::strerror(errno) : "input/output error";
}

// digits is the least number of digits, without the prefix: 0xB000 with 5 gives 0x0B000.
std::string hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// header means something only if has_header is set; an area beyond the end of the image has
// neither header nor module.
struct area_contents {
    bool has_header = false; // the image holds the area's 27 header bytes
    module_header_fields header{};
    bool present = false;
};

// The area's header, and whether a module is there (module_present).
area_contents read_area(FILE* image, const module_area& area) {
    area_contents c;
    uint8_t raw[module_header_size];
    c.has_header = read_module_header(image, area.offset, raw);
    if (!c.has_header) return c;
    c.header = decode_module_header(raw);
    c.present = module_present(area, c.header);
    return c;
}

// The printer file, when BIOSEDIT_PRN names one; "" else.
std::string printer_file() {
    const char* path = std::getenv("BIOSEDIT_PRN");
    return path ? path : "";
}

// Every `from` in `text` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The builder's messages for the length of a placement, each line after
// "module builder: ", held for standard error (`messages`) until release():
// a placement that fails for another cause says so in one line alone. They
// go to the printer file only when BIOSEDIT_PRN names one. The builder works
// on names of the private folder; the messages name the user's FILE and the
// module file alone, as the builder would in the current directory.
class builder_messages {
  public:
    builder_messages(std::ostream& messages, const std::string& copy, const std::string& file)
        : messages_(messages), copy_(copy), file_(file) {
        kit::redirect_printer([this](const std::string& text) { print(text); });
    }
    ~builder_messages() { kit::redirect_printer({}); }
    builder_messages(const builder_messages&) = delete;
    builder_messages& operator=(const builder_messages&) = delete;

    // A text of the builder's with the names of the private folder as the
    // user gave them.
    std::string as_given(const std::string& text) const {
        return replaced(replaced(text, copy_, file_), cli::private_folder() + "/", "");
    }

    void print(const std::string& text) {
        const std::string shown = as_given(text);
        for (size_t start = 0; start < shown.size();) {
            size_t end = shown.find('\n', start);
            if (end == std::string::npos) end = shown.size();
            held_ += "module builder: " + shown.substr(start, end - start) + '\n';
            start = end + 1;
        }
        if (!printer_file().empty()) kit::printer_write(shown);
    }

    void release() {
        messages_ << held_;
        held_.clear();
    }

  private:
    std::ostream& messages_;
    std::string copy_, file_, held_;
};

// The editor's error numbers of a placement, as one line.
std::string placement_error(const module_area& area, const std::string& file, int error) {
    const std::string what = name_of(area);
    std::string text;
    if (error == area.select_error)
        text = file + ": cannot be opened for update";
    else if (error == module_error::names_refused)
        text = "the module builder refused the names (its messages are above)";
    else if (error == module_error::no_name_memory)
        text = "the module builder found no memory for the names";
    else if (error == area.creation_error)
        text = std::string(area.module_file) + ": the built module cannot be opened";
    else if (error == area.too_large_error)
        text = file + ": its module data is larger than the " + what + " area's " +
               std::to_string(area.largest_data) + " bytes";
    else if (error == module_error::no_video)
        text = "the image holds no video firmware to replace (its header at 0xB000 does not "
               "begin 00 00 FC FF)";
    else if (error == module_error::seek_failed)
        text = "a seek in the working copy failed";
    else
        text = "the module could not be written into the working copy";
    return what + ": " + text + " (error " + std::to_string(error) + ")";
}

} // namespace

image_reader::image_reader(const std::string& name) : stream(open_image_to_read(name)) {}

image_reader::~image_reader() {
    kit::dos_fclose(stream);
}

bool module_present(const module_area& area, const module_header_fields& header) {
    return &area == &video_area
               ? video_present(header)
               : header.header_length == module_header_size && header.module_type == 5;
}

const module_area* area_named(const std::string& name) {
    if (name == "logo") return &logo_area;
    if (name == "video") return &video_area;
    return nullptr;
}

void print_modules(std::ostream& out, const std::string& image) {
    image_reader file(image);
    for (const module_area* area : {&logo_area, &video_area}) {
        const area_contents c = read_area(file.stream, *area);
        const std::string name = name_of(*area);
        auto line = [&](const char* field, const std::string& value) {
            out << name << '\t' << field << '\t' << value << '\n';
        };
        line("offset", hex(unsigned(area->offset), 5));
        line("largest_data", std::to_string(area->largest_data));
        line("module", c.present ? "present" : "absent");
        if (!c.has_header) continue;
        const module_header_fields& h = c.header;
        line("mark", hex(h.mark_low, 4) + " " + hex(h.mark_high, 4));
        line("header_length", std::to_string(h.header_length));
        line("module_type", std::to_string(h.module_type));
        line("bytes_4_to_8", hex(h.byte4, 2) + " " + hex(h.byte5, 2) + " " + hex(h.byte6, 2) + " " +
                                 hex(h.word7, 4));
        line("carried", hex(h.carried_11, 4) + " " + hex(h.carried_13, 4));
        line("expanded_size", std::to_string(h.expanded_size));
        line("compressed_size", std::to_string(h.compressed_size));
        line("rom_footprint", std::to_string(h.rom_footprint));
    }
}

void extract_module(const std::string& image, const module_area& area, const std::string& out) {
    image_reader file(image);
    const std::string name = name_of(area);
    const area_contents c = read_area(file.stream, area);
    if (!c.present) fail(status_module, image + ": no " + name + " module");
    bytes data(c.header.compressed_size);
    if (std::fseek(file.stream, area.offset + module_header_size, SEEK_SET) != 0 ||
        (!data.empty() && std::fread(data.data(), 1, data.size(), file.stream) != data.size()))
        fail(status_module, image + ": the " + name + " module's " + std::to_string(data.size()) +
                                " bytes of data run past its end");
    bytes expanded;
    const data_check check = decode_module_data(data.data(), data.size(), expanded);
    if (!check.exact())
        fail(status_module, image + ": the " + name + " module's data is not exact -lh5- (" +
                                describe(check) + "); nothing written");
    if (out == "-") { // standard output, the data known whole and exact
        cli::state.out->write(reinterpret_cast<const char*>(expanded.data()),
                              static_cast<std::streamsize>(expanded.size()));
        return;
    }

    output_target target;
    switch (check_output_name(out.c_str(), file.stream, target)) {
    case output_ok:
        break;
    case output_is_source:
        fail(status_usage, out + " is the image itself");
    case output_wildcard:
        fail(status_file, out + ": cannot write: '*' and '?' cannot be in its name");
    case output_read_only:
        fail(status_file, out + ": cannot write: the file is read-only");
    default:
        fail(status_file, out + ": cannot write: not a regular file");
    }
    output_file output;
    errno = 0;
    if (open_output(target, output) != 0) fail(status_file, out + ": cannot write: " + reason());
    errno = 0;
    if (!expanded.empty() &&
        std::fwrite(expanded.data(), 1, expanded.size(), output.stream) != expanded.size()) {
        const std::string why = reason();
        discard_output(output);
        fail(status_file, out + ": cannot write: " + why);
    }
    if (commit_output(output) != 0) fail(status_file, out + ": cannot write: " + reason());
}

int place_new_module(const std::string& image, const module_area& area, const std::string& file,
                     const std::string& out, bool in_place, std::ostream& messages, bool dry_run,
                     std::ostream& shown) {
    read_image_settings(image);
    check_output_image(out, in_place);
    // The builder reads a copy of FILE under a name of its own, in the
    // run's private folder, and builds the module file there: any name
    // works, a read-only FILE is only read, and no other run meets the files.
    std::string input;
    if (!cli::copy_into_private_folder(file, "INPUT.DAT", input))
        fail(status_module, placement_error(area, file, area.select_error));
    const std::string module_file = cli::private_folder() + "/" + area.module_file;
    builder_messages held(messages, input, file);

    // The editor's working copy: the image's bytes in a file of their own,
    // beside the output, that the module is placed into. It is removed
    // however the run ends (cli::reset_state): also after a stop of the
    // module builder.
    output_target beside;
    if (out == "-" || dry_run)
        beside.path = cli::private_folder() + "/OUT.IMG";
    else
        check_output_name(out.c_str(), nullptr, beside);
    errno = 0;
    output_file& working_copy = cli::state.working_copy;
    if (open_output(beside, working_copy) != 0)
        fail(status_file, out + ": cannot write beside it: " + reason());
    errno = 0;
    if (std::fseek(cli::state.source, 0, SEEK_SET) != 0 ||
        copy_stream(cli::state.source, working_copy.stream, image_error::output_short_write) != 0)
        fail(status_file, out + ": cannot write beside it: " + reason());
    const int error = place_module(area, input.c_str(), working_copy.stream, module_file.c_str());
    if (error == module_stopped) { // run_bioscfg ends with its status and line
        module_stop stop = modules::state.stop;
        stop.line = held.as_given(stop.line);
        throw stop;
    }
    if (error == module_error::names_refused) held.release();
    if (error != 0) fail(status_module, placement_error(area, file, error));
    if (dry_run) {
        const bool changes =
            cli::print_module_change(shown, name_of(area), area.offset, area.largest_data,
                                     cli::state.source, working_copy.stream);
        held.release();
        return changes ? status_would_change : status_ok;
    }
    write_image_settings(out, in_place, working_copy.stream);
    discard_output(working_copy);
    held.release();
    return status_ok;
}
