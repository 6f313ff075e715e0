// Module files and their places in a firmware image, without any screen.
//
// A module file is a 27-byte module header followed by the module data of the
// compressor (compressor.h). The image holds two of them: the boot logo at
// offset 0 and the video firmware at 0xB000. This header is what the editor's
// "Add New Logo" / "Add New Video" (module_actions.h) and the command-line
// tool share, so that both build and place the same bytes with the same
// limits and the same error numbers:
//
//   read_module_header / decode_module_header   the header's fields by name
//   BuildModule                                  input file -> module file
//   place_logo_module / place_video_module       input file -> module in an image
//
// Error numbers are those of the editor's error table (0 = done). Messages of
// the builder go to the printer file (kit::printer_print), never to the
// screen. Three conditions of the builder and two of the compressor stop the
// build, and the program ends at once, as the firmware tools always have:
// they return module_stopped and leave a module_stop in modules::state.stop
// (modules/state.h), for the program to give a terminal in use back, write
// the stop's line on standard error and end with its status, removing no
// file the builder left (its own temporary files are the program's to remove):
//   255  the input cannot be opened, the input is exactly 27 bytes long (a
//        header and no data), or the module file cannot be created
//   1    the compressor runs out of memory or cannot write its size field
//
// May call: kit/ (files, printer) and the compressor.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// ---------------------------------------------------------------- stops
constexpr int builder_stop_status = 255;
constexpr int compressor_stop_status = 1;
// Returned in place of an error number by a build that stopped.
constexpr int module_stopped = -1;

struct module_stop {
    int status = 0;   // builder_stop_status or compressor_stop_status; 0: none
    std::string line; // for standard error, its line feeds included
};

// ---------------------------------------------------------------- the header
// 27 bytes, multi-byte fields least significant byte first.
constexpr int module_header_size = 27;

namespace module_field {            // byte offsets in the header
constexpr int mark = 0;             // 4 bytes: 0 in a built module; 00 00 FC FF: video present
constexpr int byte4 = 4;            // 0x00
constexpr int byte5 = 5;            // 0x31
constexpr int byte6 = 6;            // 0x31
constexpr int word7 = 7;            // 2 bytes: 0x4C00 (bytes 00 4C)
constexpr int header_length = 9;    // 27
constexpr int module_type = 10;     // 5, the only type built
constexpr int carried_11 = 11;      // 2 bytes: 0, or an input module's own bytes 11-12
constexpr int carried_13 = 13;      // 2 bytes: 0, or an input module's own bytes 13-14
constexpr int expanded_size = 15;   // 4 bytes: the bytes the data expands to
constexpr int compressed_size = 19; // 4 bytes: the module data's size (the file less 27)
constexpr int rom_footprint = 23;   // 4 bytes: the compressed size again in a built module
} // namespace module_field
static_assert(module_field::rom_footprint + 4 == module_header_size);

// The first four bytes of an input that is itself a module file with a header.
constexpr uint8_t module_signature[4] = {0x42, 0x43, 0xD6, 0xF1};

uint16_t get_le16(const uint8_t* p);
uint32_t get_le32(const uint8_t* p);
void put_le16(uint8_t* p, uint16_t value);
void put_le32(uint8_t* p, uint32_t value);

struct module_header_fields {
    uint16_t mark_low, mark_high; // bytes 0-1 and 2-3; 0x0000, 0xFFFC where video is present
    uint8_t byte4, byte5, byte6;
    uint16_t word7;
    uint8_t header_length, module_type;
    uint16_t carried_11, carried_13;
    uint32_t expanded_size, compressed_size, rom_footprint;
};

module_header_fields decode_module_header(const uint8_t (&raw)[module_header_size]);
// Bytes 0-3 are 00 00 FC FF: the image holds video firmware to replace.
bool video_present(const module_header_fields& header);
// Reads the 27 header bytes at `offset` of `stream`; false when the seek fails
// or fewer than 27 bytes come.
bool read_module_header(FILE* stream, long offset, uint8_t (&raw)[module_header_size]);

// ---------------------------------------------------------------- the builder
// Builds module file `output_name` from file `input_name` (names of at most 255
// characters; a leading "$(VAR)" is replaced by the environment variable's
// value; the name part, not the extension, is upper-cased; both names must be
// 8.3). Returns 0 with the module data's size in `compressed_size` (0 for an
// empty input), 11 when the names are refused, 12 when no memory can be had
// for them, or module_stopped (see above). An input that begins with
// 42 43 D6 F1 and is longer than 27 bytes is a module file: its header is not
// compressed and its bytes 11-14 are carried into the new header. The module
// file stays on disk for the caller.
int BuildModule(const char* input_name, const char* output_name, uint32_t& compressed_size);

// ---------------------------------------------------------------- error numbers
// The numbers of the editor's error table that a build or a placement
// returns besides each area's own (module_area).
namespace module_error {
constexpr int seek_failed = 7;
constexpr int names_refused = 11;  // the builder's messages say why
constexpr int no_name_memory = 12; // no memory for the prepared names
constexpr int no_video = 23;       // the image's header at 0xB000 is not 00 00 FC FF
constexpr int video_header = 24;   // the image's own video header not written back
} // namespace module_error

// ---------------------------------------------------------------- the two areas
struct module_area {
    long offset;             // where the module file goes in the image
    uint32_t largest_data;   // the largest module data (compressed size) placed
    const char* module_file; // built in the current directory, deleted after use
    int select_error;        // the input cannot be opened for update
    int creation_error;      // the built module file cannot be opened
    int insertion_error;     // a short write (video: also a short header read)
    int too_large_error;     // the compressed size is above largest_data
};
extern const module_area logo_area;  // 0, 40960, "SPLASH.MOD", 13 14 15 16
extern const module_area video_area; // 0xB000, 27648, "VIDFILE.MOD", 19 20 21 22

// Whether the input opens for update, the first check of the two below (a
// missing or read-only file does not; the firmware tools always asked for
// update): for a caller that shows its own screens between the check and the
// build.
bool module_input_opens(const char* input_name);

// Builds the module of `input_name` and writes it over the logo area of
// `image`, a binary stream open for update. The input must open for update
// (a missing or read-only file is refused with 13). Bytes of the old module
// beyond the new one stay. Returns 0, or 7 (seek), 11, 12, 13, 14, 15, 16, or
// module_stopped. The module file "SPLASH.MOD" is deleted on every return but
// module_stopped.
int place_logo_module(const char* input_name, FILE* image);

// As place_logo_module for the video area at 0xB000, whose old header must
// begin 00 00 FC FF (else 23, and nothing is written). The new module file is
// written there, then the old header again with only its expanded and
// compressed sizes (bytes 15-22) taken from the new module. Returns 0, or 7,
// 11, 12, 19, 20, 21, 22, 23, 24 (header write), module_stopped.
// "VIDFILE.MOD" is deleted on every return but module_stopped.
int place_video_module(const char* input_name, FILE* image);

// Either of the two for `area`, with the module file built as `module_file`
// (a path of at most 255 characters whose name is 8.3) in place of the
// area's name in the current directory.
int place_module(const module_area& area, const char* input_name, FILE* image,
                 const char* module_file);
