// make_sample_image OUT [--size BYTES] [--block-offset OFFSET] [--no-video] [--seed N]
//
// Writes a synthetic firmware image for trying and testing biosedit; no byte
// of it comes from a real firmware. Layout:
//   0x00000  a logo module as the module builder makes one: a synthetic
//            picture compressed by the project's compressor
//   0x0B000  a video module: header beginning 00 00 FC FF (absent with
//            --no-video), then synthetic video firmware compressed likewise
//   0x3C010  the settings block (default offset): "BCPOEM", plausible setup
//            defaults in canonical codes, and a checksum byte that makes the
//            block's 8-bit sum 0
// Every other byte is 0xFF (erased flash) or deterministic filler; the filler
// never holds the signature, so the block is the first one at or after 0x30000.
// --seed N (not 0) draws every setting and every spare bit of the block from N,
// coded fields still in their canonical codes, and other filler too: another
// image of the same layout, which a read and save leaves byte for byte.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "modules/compressor.h"
#include "modules/state.h"

namespace {

constexpr uint32_t default_size = 0x40000; // 256 KB
constexpr uint32_t default_block_offset = 0x3C010;
constexpr uint32_t video_offset = 0xB000;
constexpr int header_size = 27, block_size = 73;
constexpr uint32_t logo_picture_size = 0x5A36, video_firmware_size = 0x8000;
constexpr uint32_t video_rom_footprint = 0x6C00; // differs from the data size on purpose

void put_le16(uint8_t* p, uint16_t v) {
    p[0] = v & 0xFF;
    p[1] = v >> 8;
}
void put_le32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = (v >> (8 * i)) & 0xFF;
}

// A module header as the module builder writes one. Bytes 0-1 are 0; bytes
// 2-3 are `second_word`: 0 for a logo, 0xFFFC where video firmware is present.
void put_module_header(uint8_t* h, uint16_t second_word, uint32_t expanded, uint32_t compressed,
                       uint32_t footprint) {
    std::memset(h, 0, header_size);
    put_le16(h + 2, second_word);
    h[5] = 0x31;
    h[6] = 0x31;
    put_le16(h + 7, 0x4C00);
    h[9] = header_size;
    h[10] = 5; // module type
    put_le32(h + 15, expanded);
    put_le32(h + 19, compressed);
    put_le32(h + 23, footprint);
}

// Filler bytes from a fixed linear congruential generator; 'B' is left out
// so that no signature can appear by chance.
void put_filler(uint8_t* p, uint32_t n, uint32_t seed) {
    for (uint32_t i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        uint8_t b = (seed >> 16) & 0xFF;
        p[i] = b == 'B' ? 'b' : b;
    }
}

// A picture of colour bands with a little noise from `seed`: compresses as a
// real logo does.
std::vector<uint8_t> sample_picture(uint32_t seed) {
    std::vector<uint8_t> p(logo_picture_size);
    put_filler(p.data(), logo_picture_size, seed);
    for (uint32_t i = 0; i < logo_picture_size; ++i)
        p[i] = p[i] % 7 ? static_cast<uint8_t>(i / 640 * 9) : p[i];
    return p;
}

// Video firmware: 55 AA, its size in 512-byte units, then short instruction
// patterns with operands from `seed`.
std::vector<uint8_t> sample_firmware(uint32_t seed) {
    std::vector<uint8_t> f(video_firmware_size);
    put_filler(f.data(), video_firmware_size, seed);
    for (uint32_t i = 3; i < video_firmware_size; ++i)
        if (i % 8 < 5) f[i] = "\xB8\x00\x4F\xCD\x10"[i % 8];
    f[0] = 0x55;
    f[1] = 0xAA;
    f[2] = static_cast<uint8_t>(video_firmware_size / 512);
    return f;
}

// `data` through the module compressor: its module data.
std::vector<uint8_t> module_data(const std::vector<uint8_t>& data) {
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::vector<uint8_t> result;
    if (!in || !out || std::fwrite(data.data(), 1, data.size(), in) != data.size()) {
        std::perror("make_sample_image: a temporary file");
        std::exit(1);
    }
    if (CompressModuleData(in, false, out) != 0) {
        std::fputs(modules::state.stop.line.c_str(), stderr);
        std::exit(1);
    }
    result.resize(static_cast<size_t>(std::ftell(out)));
    std::rewind(out);
    if (std::fread(result.data(), 1, result.size(), out) != result.size()) {
        std::perror("make_sample_image: a temporary file");
        std::exit(1);
    }
    std::fclose(in);
    std::fclose(out);
    return result;
}

// A module at `at`: its header, then the module data of `data`.
void put_module(uint8_t* at, uint16_t second_word, const std::vector<uint8_t>& data,
                bool footprint_is_size) {
    const std::vector<uint8_t> compressed = module_data(data);
    const auto size = static_cast<uint32_t>(compressed.size());
    put_module_header(at, second_word, static_cast<uint32_t>(data.size()), size,
                      footprint_is_size ? size : video_rom_footprint);
    std::memcpy(at + header_size, compressed.data(), size);
}

// Setup defaults of an ordinary board, every coded field in its canonical
// code: 1.44 MB drive A, primary master AUTO, COM A 3F8/IRQ 4, COM B 2F8/IRQ 3,
// parallel 378/IRQ 7 bi-directional, both IDE channels, console 9600 baud
// VT100, POST-code port off with base 3F8 and 9600 baud.
const uint8_t sample_settings[block_size] = {
    'B',  'C',  'P',  'O',  'E',  'M',  0x01, 0x00, 0x06, 0x00, // signature, bytes 6-9
    0x00,                                                       // checksum byte, set below
    0x40, 0x01, 0x09, 0x10, 0x58, 0x68, 0x08,                   // bytes 11-17
    0x00, 0x0D, 0x10, 0x00, 0x00, 0x00,                         // memory window 0
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // memory window 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // memory window 2
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // memory window 3
    0x00, 0x03, 0x17, 0x00, 0x00, 0x00,                         // I/O windows 0, 1
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                         // I/O windows 2, 3
    0x09, 0x0A, 0x00, 0x00, 0x52, 0x0B,                         // bytes 54-59
    0x11, 0x11, 0x00, 0x00, 0x00,                               // bytes 60-64
    0x80, 0x03,                                                 // console redirection
    0x00, 0x00, 0x00,                                           // bytes 67-69
    0x00, 0x7F, 12,                                             // POST-code port
};
static_assert(sizeof sample_settings == block_size);

// The block drawn from `seed`: bytes 6-9 and 11-72 at random, then every coded
// field set to one of the codes its table writes back.
void draw_settings(uint8_t* p, uint32_t seed) {
    put_filler(p + 6, block_size - 6, seed);
    auto pick = [&](std::initializer_list<uint8_t> codes) {
        seed = seed * 1103515245u + 12345u;
        return codes.begin()[(seed >> 16) % codes.size()];
    };
    const std::initializer_list<uint8_t> diskette = {0, 1, 2, 3, 4, 6, 13};
    p[11] = uint8_t(pick(diskette) << 4 | pick(diskette));
    p[56] = uint8_t((p[56] & ~0x06) | pick({0, 2}) << 1);  // infrared address
    p[67] = uint8_t((p[67] & ~0x07) | pick({0, 1, 2, 4})); // four-choice field
    p[71] = pick({0x7F, 0x5F, 0x7D, 0x5D});                // POST port address / 8
    p[72] = pick({96, 48, 12, 6, 3, 2, 1});                // 115200 / POST baud rate
}

void put_settings_block(uint8_t* p, uint32_t seed) {
    std::memcpy(p, sample_settings, block_size);
    if (seed) draw_settings(p, seed);
    uint8_t sum = 0;
    for (int i = 0; i < block_size; ++i)
        sum += p[i];
    p[10] = static_cast<uint8_t>(-sum);
}

[[noreturn]] void usage() {
    std::fprintf(stderr, "usage: make_sample_image OUT [--size BYTES] [--block-offset OFFSET] "
                         "[--no-video] [--seed N]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    uint32_t size = default_size, block_offset = default_block_offset;
    bool video = true;
    uint32_t seed = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc)
            size = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--block-offset" && i + 1 < argc)
            block_offset = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--no-video")
            video = false;
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoul(argv[++i], nullptr, 0);
        else if (!out && arg[0] != '-')
            out = argv[i];
        else
            usage();
    }
    if (!out) usage();
    if (size < default_size || block_offset < 0x30000 || block_offset > size - block_size) {
        std::fprintf(stderr, "make_sample_image: the image must be at least 256 KB and hold the "
                             "block at or after 0x30000\n");
        return 2;
    }
    std::vector<uint8_t> image(size, 0xFF);
    put_module(image.data(), 0, sample_picture(1 + 4 * seed), true);
    if (video)
        put_module(image.data() + video_offset, 0xFFFC, sample_firmware(2 + 4 * seed), false);
    put_filler(image.data() + 0x10000, 0x20000, 3 + 4 * seed); // the firmware's own code
    put_settings_block(image.data() + block_offset, seed);

    FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(image.data(), 1, size, f) != size || std::fclose(f) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}
