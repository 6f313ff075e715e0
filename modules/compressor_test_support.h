// Helpers of the compressor's tests and fuzz target: compress a byte string
// through the real stream interface, and decode the -lh5- stream with an
// independent decoder (liblhasa).
#pragma once

#include <lhasa.h>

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

// The module data of `data`, through CompressModuleData on memory streams.
inline bytes compress_bytes(const bytes& data, bool skip_header = false) {
    static uint8_t none; // fmemopen wants a buffer even for no data
    void* buffer = data.empty() ? &none : const_cast<uint8_t*>(data.data());
    FILE* in = fmemopen(buffer, data.size(), "rb");
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!in || !out) return {};
    CompressModuleData(in, skip_header, out);
    fclose(in);
    fclose(out);
    bytes result(text, text + size);
    free(text);
    return result;
}

inline uint32_t module_expanded_size(const bytes& module) {
    return module[0] | module[1] << 8 | module[2] << 16 | static_cast<uint32_t>(module[3]) << 24;
}

struct lh5_source {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

inline size_t lh5_read_callback(void* buf, size_t len, void* user) {
    auto* src = static_cast<lh5_source*>(user);
    size_t n = src->size - src->offset < len ? src->size - src->offset : len;
    memcpy(buf, src->data + src->offset, n);
    src->offset += n;
    return n;
}

// Decodes `size` bytes of -lh5- stream into `expanded` bytes; fewer when the
// stream ends early.
inline bytes lh5_decode(const uint8_t* stream, size_t size, size_t expanded) {
    static char method[] = "-lh5-";
    lh5_source src{stream, size, 0};
    LHADecoder* decoder =
        lha_decoder_new(lha_decoder_for_name(method), lh5_read_callback, &src, expanded);
    bytes out(expanded);
    size_t done = 0;
    while (done < expanded) {
        size_t n = lha_decoder_read(decoder, out.data() + done, expanded - done);
        if (n == 0) break;
        done += n;
    }
    lha_decoder_free(decoder);
    out.resize(done);
    return out;
}

// The bytes that module data decodes to: the stream between the size field
// and the closing zero byte, expanded to the size the field gives.
inline bytes decode_module(const bytes& module) {
    if (module.size() < 5) return {};
    return lh5_decode(module.data() + 4, module.size() - 5, module_expanded_size(module));
}
