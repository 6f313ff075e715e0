// The module file builder: one input file becomes a module file, a 27-byte
// header followed by the compressor's module data.
//
// Header as built: bytes 0-3 zero, 4 = 0x00, 5 and 6 = 0x31, 7-8 = 0x4C00, 9 =
// 27, 10 = 5; 11-14 zero or carried from an input that is a module itself;
// 15-18 the expanded size; 19-22 the compressed size (the module file less its
// header); 23-26 the ROM footprint, the compressed size again.
#include "modules/module_builder.h"
#include "kit/files/files.h"
#include "modules/compressor.h"
#include "modules/state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

char input_buffer[256], output_buffer[256]; // the prepared names of the build

// The builder's message on the printer, and the stop of status 255 with it.
bool builder_stop(const char* format, const char* name) {
    kit::printer_print(format, name);
    char line[600];
    std::snprintf(line, sizeof line, format, name);
    modules::state.stop = {builder_stop_status, std::string("module builder: ") + line};
    return false;
}

long length_of(FILE* stream) {
    if (std::fseek(stream, 0, SEEK_END) != 0) return -1;
    return std::ftell(stream);
}

} // namespace

bool ReadInputHeader(const char* input_name) {
    using namespace module_field;
    modules::state.builder.has_signature = false;
    FILE* input = kit::dos_fopen(input_name, "rb");
    if (!input) return builder_stop("ERROR: file %s does not exist!\n", input_name);
    long length = length_of(input);
    if (length < 0 || length == module_header_size) { // not a file, or a header alone
        kit::dos_fclose(input);
        return builder_stop(length < 0 ? "ERROR: file %s does not exist!\n"
                                       : "ERROR: file %s has a header, but no data!\n",
                            input_name);
    }
    std::memset(modules::state.builder.module_header, 0,
                sizeof modules::state.builder.module_header);
    std::fseek(input, 0, SEEK_SET);
    size_t got = std::fread(modules::state.builder.module_header, 1,
                            sizeof modules::state.builder.module_header, input);
    // An input shorter than a header is plain data whatever it begins with:
    // taking 27 bytes off its length would wrap below zero.
    modules::state.builder.has_signature =
        got == sizeof modules::state.builder.module_header &&
        std::memcmp(modules::state.builder.module_header, module_signature,
                    sizeof module_signature) == 0;
    put_le32(modules::state.builder.module_header + mark, 0);
    modules::state.builder.module_header[byte4] = 0x00;
    modules::state.builder.module_header[byte5] = 0x31;
    modules::state.builder.module_header[byte6] = 0x31;
    modules::state.builder.module_header[header_length] = module_header_size;
    modules::state.builder.module_header[module_type] = 5;
    if (!modules::state.builder.has_signature) {
        put_le16(modules::state.builder.module_header + carried_11, 0);
        put_le16(modules::state.builder.module_header + carried_13, 0);
    }
    uint32_t expanded = static_cast<uint32_t>(
        length - (modules::state.builder.has_signature ? module_header_size : 0));
    put_le32(modules::state.builder.module_header + expanded_size, expanded);
    put_le32(modules::state.builder.module_header + compressed_size, expanded);
    put_le32(modules::state.builder.module_header + rom_footprint, 0);
    kit::dos_fclose(input);
    return true;
}

// The module file is made anew (no link left under its name is followed,
// no file with other names is written) and written through one stream from
// the header to the sizes put back into it, never opened by its name again.
bool WriteModule(const char* input_name, const char* output_name) {
    using namespace module_field;
    const char* cannot_create = "ERROR: can't create %s output file\n";
    kit::own_file_check check = kit::own_file_ok;
    FILE* output = kit::dos_create_own(output_name, false, check);
    if (!output) return builder_stop(cannot_create, output_name);
    // A stop leaves what was written, as the builder's exits always did.
    auto stop_closing = [&](const char* format, const char* name) {
        kit::dos_fclose(output);
        return builder_stop(format, name);
    };
    bool written = std::fwrite(modules::state.builder.module_header, 1,
                               sizeof modules::state.builder.module_header,
                               output) == sizeof modules::state.builder.module_header;
    if (std::fflush(output) != 0 || !written) return stop_closing(cannot_create, output_name);
    uint32_t expanded = get_le32(modules::state.builder.module_header + expanded_size);
    if (expanded == 0) {
        kit::printer_print("WARNING: Zero Length File Detected (%s)\n", input_name);
        if (kit::dos_fclose(output) != 0) return builder_stop(cannot_create, output_name);
        return true;
    }

    FILE* input = kit::dos_fopen(input_name, "rb");
    if (!input) return stop_closing("ERROR: file %s does not exist!\n", input_name);
    int compressed_status = CompressModuleData(input, modules::state.builder.has_signature, output);
    kit::dos_fclose(input);
    if (compressed_status != 0) {
        kit::dos_fclose(output);
        return false;
    }
    if (std::fflush(output) != 0) return stop_closing(cannot_create, output_name);

    long length = length_of(output);
    uint32_t compressed = static_cast<uint32_t>(length - module_header_size);
    uint8_t header[module_header_size];
    if (length < module_header_size || !read_module_header(output, 0, header)) {
        kit::dos_fclose(output);
        return builder_stop(cannot_create, output_name);
    }
    put_le32(header + compressed_size, compressed);
    put_le32(header + rom_footprint, compressed);
    written = std::fseek(output, 0, SEEK_SET) == 0 &&
              std::fwrite(header, 1, sizeof header, output) == sizeof header;
    if (kit::dos_fclose(output) != 0 || !written) return builder_stop(cannot_create, output_name);
    std::memcpy(modules::state.builder.module_header, header, sizeof header);
    if (compressed >= expanded) kit::printer_print("ERROR: Compressed file is >= Expanded file!\n");
    return true;
}

int BuildModule(const char* input_name, const char* output_name, uint32_t& compressed_size) {
    std::unique_ptr<char[]> input, output;
    if (int error = PrepareModuleNames(input_name, output_name, input, output)) return error;
    // Both fit: longer names are name errors.
    std::snprintf(input_buffer, sizeof input_buffer, "%s", input.get());
    std::snprintf(output_buffer, sizeof output_buffer, "%s", output.get());
    if (!ReadInputHeader(input_buffer)) return module_stopped;
    put_le16(modules::state.builder.module_header + module_field::word7, 0x4C00);
    if (!WriteModule(input_buffer, output_buffer)) return module_stopped;
    compressed_size =
        get_le32(modules::state.builder.module_header + module_field::compressed_size);
    return 0;
}
