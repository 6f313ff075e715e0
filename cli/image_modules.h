// The logo and video areas of an image, for bioscfg: what they hold, the
// data of a module decoded, and a new module placed as the editor's "Add New
// Logo" / "Add New Video" places it (modules/module_file.h), then the image
// saved as the editor saves it.
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>

// An image opened for reading alone (no settings block needed); fails with
// status_file when it cannot be.
struct image_reader {
    explicit image_reader(const std::string& name);
    ~image_reader();
    image_reader(const image_reader&) = delete;
    image_reader& operator=(const image_reader&) = delete;
    FILE* stream = nullptr;
};

// "logo" or "video": the area of that name, or nullptr.
struct module_area;
struct module_header_fields;
const module_area* area_named(const std::string& name);

// Whether `header` is a module in `area`: the editor's own test for video ("BIOS
// must already have video present"), and for a logo a module header of the
// builder's kind (27 bytes, type 5).
bool module_present(const module_area& area, const module_header_fields& header);

// For each area, one line per field: "AREA<tab>FIELD<tab>VALUE": whether a
// module is there, where, and its header's fields.
void print_modules(std::ostream& out, const std::string& image);

// Writes `out`: the data of the area's module decoded (modules/decoder.h),
// through a temporary file renamed into place. Fails with status_module, and
// writes nothing, when no module is there or its data is not exact.
void extract_module(const std::string& image, const module_area& area, const std::string& out);

// Writes `out`: `image` with the module built from `file` placed in the area,
// as the editor places it into its working copy and then saves. The builder
// works on a copy of `file` in the run's private folder (cli/private_folder.h)
// and builds the module file there; its messages go to `messages`. Fails with
// status_module and the editor's error number, or status_file; a stop of the
// builder is thrown as its module_stop (its line naming `file` as given).
// With `dry_run` the module is placed into a working copy of the run's own
// and what it changes printed on `shown` (cli/dry_run.h); nothing is
// written. Returns the status: status_ok, or status_would_change.
int place_new_module(const std::string& image, const module_area& area, const std::string& file,
                     const std::string& out, bool in_place, std::ostream& messages, bool dry_run,
                     std::ostream& shown);
