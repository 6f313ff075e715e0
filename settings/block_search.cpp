// The settings-block search.
//
// The image is read from 0x30000 in chunks of 8192 bytes; a chunk is searched
// only when the read delivered it whole, so a signature that lies only in the
// last partial stretch of the file is not found (error 5). A 'B' among the
// last 10 bytes of a chunk fetches the 10 bytes that follow the chunk as a
// look-ahead right behind it, so that a signature running over the chunk's
// end compares as one run. When that 'B' does not start the signature, the
// next chunk starts at the byte after it: the rest of the old chunk is read
// again, and a signature that starts later in its tail is still found.
//
// OUT: `block_offset` is the offset of the first "BCPOEM" at or after 0x30000,
// `settings_block` holds the 73 bytes there, decoded into `settings_values`,
// and `checksum_base` is their sum as decoding left them.
#include "editor/editor.h"
#include "settings/codec.h"

#include <cstring>

namespace {

constexpr int chunk_size = 8192;
constexpr int look_ahead_size = 10;

uint8_t chunk[chunk_size + look_ahead_size];

bool signature_at(int i, int available) {
    return i + settings_signature_size <= available &&
           std::memcmp(chunk + i, settings_signature, settings_signature_size) == 0;
}

// Searches the chunk at `start`. Returns the index of the signature, or -1
// with `start` moved to where the next chunk begins.
int search_chunk(FILE* stream, uint32_t& start) {
    size_t got = std::fread(chunk, 1, chunk_size, stream);
    if (got < static_cast<size_t>(chunk_size)) fatal_exit(std::ferror(stream) ? 9 : 5);
    for (int i = 0; i < chunk_size; ++i) {
        // memchr finds the next 'B' far faster than a byte loop.
        auto* b = static_cast<uint8_t*>(std::memchr(chunk + i, 'B', chunk_size - i));
        if (!b) break;
        i = static_cast<int>(b - chunk);
        if (chunk_size - i >= look_ahead_size) {
            if (signature_at(i, chunk_size)) return i;
            continue;
        }
        size_t ahead = std::fread(chunk + chunk_size, 1, look_ahead_size, stream);
        if (ahead < static_cast<size_t>(look_ahead_size) && std::ferror(stream)) fatal_exit(9);
        if (signature_at(i, chunk_size + static_cast<int>(ahead))) return i;
        start += i + 1;
        if (std::fseek(stream, start, SEEK_SET) != 0) fatal_exit(7);
        return -1;
    }
    start += chunk_size;
    return -1;
}

} // namespace

void find_settings_block(FILE* stream) {
    if (std::fseek(stream, search_start, SEEK_SET) != 0) fatal_exit(7);
    uint32_t start = search_start;
    int found;
    while ((found = search_chunk(stream, start)) < 0) {
    }
    block_offset = start + found;
    if (std::fseek(stream, block_offset, SEEK_SET) != 0) fatal_exit(7);
    if (std::fread(settings_block, 1, settings_block_size, stream) != settings_block_size)
        fatal_exit(9);
    decode_settings();
    block_sum(checksum_base);
}
