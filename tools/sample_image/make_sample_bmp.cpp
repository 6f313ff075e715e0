// make_sample_bmp OUT [--width PIXELS] [--height PIXELS] [--seed N]
//
// Writes a synthetic boot-logo picture: an uncompressed 24-bit BMP (default
// 64 x 32) of colour bands with a little deterministic noise, different for
// each seed, so that it compresses as a real picture does. No byte of it
// comes from a real logo.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: make_sample_bmp OUT [--width PIXELS] [--height PIXELS] [--seed N]\n");
    std::exit(2);
}

} // namespace

int main(int argc, char** argv) {
    const char* out = nullptr;
    uint32_t width = 64, height = 32, seed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--width" && i + 1 < argc)
            width = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--height" && i + 1 < argc)
            height = std::strtoul(argv[++i], nullptr, 0);
        else if (arg == "--seed" && i + 1 < argc)
            seed = std::strtoul(argv[++i], nullptr, 0);
        else if (!out && arg[0] != '-')
            out = argv[i];
        else
            usage();
    }
    if (!out || width < 1 || height < 1 || width > 4096 || height > 4096) usage();
    uint32_t row_size = (width * 3 + 3) / 4 * 4; // rows are padded to four bytes
    uint32_t pixels = row_size * height;
    std::vector<uint8_t> bmp = {'B', 'M'};
    put_le(bmp, 54 + pixels, 4); // file size
    put_le(bmp, 0, 4);
    put_le(bmp, 54, 4); // offset of the pixels
    put_le(bmp, 40, 4); // the information header
    put_le(bmp, width, 4);
    put_le(bmp, height, 4);
    put_le(bmp, 1, 2);  // planes
    put_le(bmp, 24, 2); // bits per pixel
    put_le(bmp, 0, 4);  // no compression
    put_le(bmp, pixels, 4);
    put_le(bmp, 2835, 4); // 72 dots per inch
    put_le(bmp, 2835, 4);
    put_le(bmp, 0, 4);
    put_le(bmp, 0, 4);
    uint32_t state = seed;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            uint8_t speck = (state >> 16) % 16 == 0 ? static_cast<uint8_t>(state >> 24) : 0;
            bmp.push_back(static_cast<uint8_t>(x * 255 / width) ^ speck);          // blue
            bmp.push_back(static_cast<uint8_t>(y * 255 / height));                 // green
            bmp.push_back(static_cast<uint8_t>((x / 8 + y / 8 + seed) % 2 * 200)); // red
        }
        for (uint32_t pad = width * 3; pad < row_size; ++pad)
            bmp.push_back(0);
    }
    FILE* f = std::fopen(out, "wb");
    if (!f || std::fwrite(bmp.data(), 1, bmp.size(), f) != bmp.size() || std::fclose(f) != 0) {
        std::perror(out);
        return 1;
    }
    return 0;
}
