// Helpers of the compressor's tests and fuzz target: compress a byte string
// through the real stream interface, and decode the -lh5- stream with the
// host's peer decoder (compressor_peer_posix_test.cpp: liblhasa, independent of
// ours; compressor_peer_win32_test.cpp: Windows has no liblhasa, so the
// project's own decoder, which the Linux tests check against liblhasa).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "modules/compressor.h"

using bytes = std::vector<uint8_t>;

inline bytes read_stream(FILE* f) {
    bytes out;
    rewind(f);
    uint8_t chunk[8192];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    return out;
}

// The module data of `data`, through CompressModuleData on streams of the
// host (memory streams on POSIX).
bytes compress_bytes(const bytes& data, bool skip_header = false);

inline uint32_t module_expanded_size(const bytes& module) {
    return module[0] | module[1] << 8 | module[2] << 16 | static_cast<uint32_t>(module[3]) << 24;
}

// Decodes `size` bytes of -lh5- stream into `expanded` bytes; fewer when the
// stream ends early.
bytes lh5_decode(const uint8_t* stream, size_t size, size_t expanded);

// The bytes that module data decodes to: the stream between the size field
// and the closing zero byte, expanded to the size the field gives.
inline bytes decode_module(const bytes& module) {
    if (module.size() < 5) return {};
    return lh5_decode(module.data() + 4, module.size() - 5, module_expanded_size(module));
}
