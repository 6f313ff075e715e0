// module_unpack FILE OFFSET OUT: decodes the module at OFFSET of FILE (its
// 27-byte header gives the size of the module data behind it) with liblhasa,
// an independent -lh5- decoder, and writes the expanded bytes to OUT. For the
// end-to-end tests; status 1 when the module does not decode whole.
#include <cstdio>
#include <cstdlib>

#include "modules/compressor_test_support.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: module_unpack FILE OFFSET OUT\n");
        return 2;
    }
    FILE* in = std::fopen(argv[1], "rb");
    if (!in || std::fseek(in, std::strtol(argv[2], nullptr, 0), SEEK_SET) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    uint8_t header[27];
    if (std::fread(header, 1, sizeof header, in) != sizeof header) return 1;
    uint32_t size = header[19] | header[20] << 8 | header[21] << 16 | uint32_t(header[22]) << 24;
    bytes data(size);
    if (std::fread(data.data(), 1, size, in) != size) return 1;
    std::fclose(in);
    bytes expanded = decode_module(data);
    if (size < 5 || expanded.size() != module_expanded_size(data)) {
        std::fprintf(stderr, "module_unpack: the module does not decode whole\n");
        return 1;
    }
    FILE* out = std::fopen(argv[3], "wb");
    if (!out || std::fwrite(expanded.data(), 1, expanded.size(), out) != expanded.size() ||
        std::fclose(out) != 0)
        return 2;
    return 0;
}
