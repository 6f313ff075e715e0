// Placing a new module into its area of an image: build the module file, check
// its size, copy it over the area 8192 bytes at a time, and for the video put
// the image's own header back with the new sizes.
#include "kit/files/files.h"
#include "modules/module_builder.h"

#include <cstring>
#include <string>

const module_area logo_area = {0, 40960, "SPLASH.MOD", 13, 14, 15, 16};
const module_area video_area = {0xB000, 27648, "VIDFILE.MOD", 19, 20, 21, 22};

// A "$(VAR)" name is checked as the builder will read it; with VAR unset the
// builder refuses it (error 11, with its message), so it passes here. Only a
// regular file is an input: the builder's read-only open of a FIFO would wait
// for a writer that never comes, and a device has no length to compress.
bool module_input_opens(const char* input_name) {
    std::string name;
    if (!ExpandReference(input_name, name)) return true;
    FILE* input = kit::dos_fopen(name.c_str(), "rb+");
    if (!input) return false;
    kit::file_status status;
    bool regular = kit::stream_status(input, status) && status.type == kit::file_regular;
    kit::dos_fclose(input);
    return regular;
}

namespace {

using namespace module_error;

uint8_t transfer[8192]; // each step of the copy into the image

bool seek_both(FILE* image, long offset, FILE* module) {
    return std::fseek(image, offset, SEEK_SET) == 0 && std::fseek(module, 0, SEEK_SET) == 0;
}

// The whole module file into the image at its current position.
bool copy_module(FILE* module, FILE* image) {
    while (!std::feof(module)) {
        size_t got = std::fread(transfer, 1, sizeof transfer, module);
        if (std::fwrite(transfer, 1, got, image) != got) return false;
        if (std::ferror(module)) return false; // no end-of-file would ever come
    }
    return true;
}

// Nothing is written before the image's header has shown video firmware.
int place_video(FILE* module, FILE* image) {
    using namespace module_field;
    uint8_t image_header[module_header_size], new_header[module_header_size];
    if (!seek_both(image, video_area.offset, module)) return seek_failed;
    if (std::fread(image_header, 1, sizeof image_header, image) != sizeof image_header)
        return video_area.insertion_error;
    if (!video_present(decode_module_header(image_header))) return no_video;
    if (std::fread(new_header, 1, sizeof new_header, module) != sizeof new_header)
        return video_area.insertion_error;
    if (!seek_both(image, video_area.offset, module)) return seek_failed;
    if (!copy_module(module, image)) return video_area.insertion_error;
    if (!seek_both(image, video_area.offset, module)) return seek_failed;
    std::memcpy(image_header + expanded_size, new_header + expanded_size, 8); // bytes 15-22
    if (std::fwrite(image_header, 1, sizeof image_header, image) != sizeof image_header ||
        std::fflush(image) != 0)
        return video_header;
    return 0;
}

int place_logo(FILE* module, FILE* image) {
    if (!seek_both(image, logo_area.offset, module)) return seek_failed;
    if (!copy_module(module, image) || std::fflush(image) != 0) return logo_area.insertion_error;
    return 0;
}

} // namespace

int place_module(const module_area& area, const char* input_name, FILE* image,
                 const char* module_file) {
    if (!module_input_opens(input_name)) return area.select_error;
    // A link under the module file's name (or another name of a file) would
    // have the module written over the file it leads to: it is left as it
    // is, and the build refused as a module file that cannot be made.
    if (kit::dos_own_check(module_file) == kit::own_file_linked) return area.creation_error;
    uint32_t size = 0;
    if (int error = BuildModule(input_name, module_file, size)) return error;
    int error = 0;
    kit::own_file_check check = kit::own_file_ok;
    FILE* module = kit::dos_open_own(module_file, check);
    if (!module)
        error = area.creation_error;
    else if (size > area.largest_data)
        error = area.too_large_error;
    else
        error = &area == &video_area ? place_video(module, image) : place_logo(module, image);
    if (module) kit::dos_fclose(module);
    kit::dos_remove_own(module_file);
    return error;
}

int place_logo_module(const char* input_name, FILE* image) {
    return place_module(logo_area, input_name, image, logo_area.module_file);
}

int place_video_module(const char* input_name, FILE* image) {
    return place_module(video_area, input_name, image, video_area.module_file);
}
