// The compressor tests' streams and peer decoder on POSIX: memory streams,
// and liblhasa, a decoder independent of ours.
#include "modules/compressor_test_support.h"

#include <lhasa.h>

namespace {

struct lh5_source {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

size_t lh5_read_callback(void* buf, size_t len, void* user) {
    auto* src = static_cast<lh5_source*>(user);
    // The smaller of `len` and what is left: size 10, offset 8 and len 4 give 2. Offset never
    // passes size, so the subtraction cannot wrap; at the end n is 0, which tells the decoder the
    // input is over.
    size_t n = src->size - src->offset < len ? src->size - src->offset : len;
    memcpy(buf, src->data + src->offset, n);
    src->offset += n;
    return n;
}

} // namespace

bytes compress_bytes(const bytes& data, bool skip_header) {
    static uint8_t none; // fmemopen wants a buffer even for no data
    void* buffer = data.empty() ? &none : const_cast<uint8_t*>(data.data());
    FILE* in = fmemopen(buffer, data.size(), "rb");
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (!in || !out) return {};
    CompressModuleData(in, skip_header, out);
    fclose(in);
    // open_memstream brings `text` and `size` up to date only on a flush or close, so this comes
    // before the copy; the buffer is then the caller's to free.
    fclose(out);
    bytes result(text, text + size);
    free(text);
    return result;
}

bytes lh5_decode(const uint8_t* stream, size_t size, size_t expanded) {
    static char method[] = "-lh5-";
    lh5_source src{stream, size, 0};
    LHADecoder* decoder =
        lha_decoder_new(lha_decoder_for_name(method), lh5_read_callback, &src, expanded);
    bytes out(expanded);
    size_t done = 0;
    while (done < expanded) {
        size_t n = lha_decoder_read(decoder, out.data() + done, expanded - done);
        // On a stream that ends early, the loop would never finish without this.
        if (n == 0) break;
        done += n;
    }
    lha_decoder_free(decoder);
    // Drops the unfilled tail, so a short decode shows in the size.
    out.resize(done);
    return out;
}
