// Bit writer: bits go out most significant first, packed from bit 7 of each
// byte down. Completed bytes collect in a small buffer that goes to the
// stream when full and at the end of the run, so the stream receives the
// same bytes in the same order as if each were written at once.
#include <cassert>

#include "modules/compressor_internal.h"

namespace compressor {

namespace {

FILE* out;
uint32_t pending; // the bits not yet in a byte, in its low pending_bits bits
int pending_bits; // 0 .. 7 between calls
uint8_t bytes[4096];
size_t byte_count;

void write_bytes() {
    fwrite(bytes, 1, byte_count, out); // errors of the stream are not detected
    byte_count = 0;
}

} // namespace

void ResetBitWriter(FILE* stream) {
    out = stream;
    pending = 0;
    pending_bits = 0;
    byte_count = 0;
}

// Writes the low n bits of x (n <= 16).
void PutBits(int n, unsigned x) {
    assert(n >= 0 && n <= 16);
    pending = (pending << n) | (x & ((1u << n) - 1));
    pending_bits += n;
    while (pending_bits >= 8) {
        pending_bits -= 8;
        bytes[byte_count++] = static_cast<uint8_t>(pending >> pending_bits);
        if (byte_count == sizeof bytes) write_bytes();
    }
    pending &= (1u << pending_bits) - 1;
}

// Hands the completed bytes to the stream; the pending bits stay.
void FlushBitWriter() {
    write_bytes();
}

} // namespace compressor
