// The settings-block search and read.
//
// The image is read from 0x30000 in chunks of 8192 bytes; a chunk is searched
// only when the read delivered it whole, so a signature that lies only in the
// last partial stretch of the file is not found (no_block). A 'B' among the
// last 10 bytes of a chunk fetches the 10 bytes that follow the chunk as a
// look-ahead right behind it, so that a signature running over the chunk's
// end compares as one run. When that 'B' does not start the signature, the
// next chunk starts at the byte after it: the rest of the old chunk is read
// again, and a signature that starts later in its tail is still found.
#include "settings/codec.h"
#include "settings/image.h"
#include "settings/state.h"

#include <cerrno>
#include <cstring>

namespace {

constexpr int chunk_size = 8192;
constexpr int look_ahead_size = 10;

uint8_t chunk[chunk_size + look_ahead_size];

bool signature_at(int i, int available) {
    return i + settings_signature_size <= available &&
           std::memcmp(chunk + i, settings_signature, settings_signature_size) == 0;
}

// A read that came back short: a failure of the stream, or its end.
int short_read(FILE* stream, int at_end) {
    if (std::ferror(stream)) return image_error::read_failed;
    errno = 0;
    return at_end;
}

// Searches the chunk at `start`. Returns 0 with the signature's index in
// `found`; -1 with `start` moved to where the next chunk begins; or an error.
int search_chunk(FILE* stream, uint32_t& start, int& found) {
    size_t got = std::fread(chunk, 1, chunk_size, stream);
    if (got < static_cast<size_t>(chunk_size)) return short_read(stream, image_error::no_block);
    for (int i = 0; i < chunk_size; ++i) {
        // memchr finds the next 'B' far faster than a byte loop.
        auto* b = static_cast<uint8_t*>(std::memchr(chunk + i, 'B', chunk_size - i));
        if (!b) break;
        i = static_cast<int>(b - chunk);
        if (chunk_size - i >= look_ahead_size) {
            if (!signature_at(i, chunk_size)) continue;
            found = i;
            return 0;
        }
        size_t ahead = std::fread(chunk + chunk_size, 1, look_ahead_size, stream);
        if (ahead < static_cast<size_t>(look_ahead_size) && std::ferror(stream))
            return image_error::read_failed;
        if (signature_at(i, chunk_size + static_cast<int>(ahead))) {
            found = i;
            return 0;
        }
        start += i + 1;
        if (std::fseek(stream, start, SEEK_SET) != 0) return image_error::seek_failed;
        return -1;
    }
    start += chunk_size;
    return -1;
}

} // namespace

int search_settings_block(FILE* stream, uint32_t& offset) {
    if (std::fseek(stream, search_start, SEEK_SET) != 0) return image_error::seek_failed;
    uint32_t start = search_start;
    int found = 0, result;
    while ((result = search_chunk(stream, start, found)) < 0) {
    }
    if (result != 0) return result;
    offset = start + found;
    return 0;
}

int read_settings_block(FILE* stream, uint32_t offset) {
    if (std::fseek(stream, offset, SEEK_SET) != 0) return image_error::seek_failed;
    if (std::fread(settings::state.settings_block, 1, settings_block_size, stream) !=
        settings_block_size)
        return short_read(stream, image_error::read_failed);
    decode_settings();
    block_sum(settings::state.checksum_base);
    return 0;
}
