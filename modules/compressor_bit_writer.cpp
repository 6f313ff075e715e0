// Bit writer: bits go out most significant first, packed from bit 7 of each
// byte down; each byte goes to the stream as soon as it is complete.
#include <cassert>

#include "modules/compressor_internal.h"

namespace compressor {

namespace {

FILE* out;
uint32_t pending; // the bits not yet written, in its low pending_bits bits
int pending_bits; // 0 .. 7 between calls

} // namespace

void ResetBitWriter(FILE* stream) {
    out = stream;
    pending = 0;
    pending_bits = 0;
}

// Writes the low n bits of x (n <= 16). Errors of the stream are not detected.
void PutBits(int n, unsigned x) {
    assert(n >= 0 && n <= 16);
    pending = (pending << n) | (x & ((1u << n) - 1));
    pending_bits += n;
    while (pending_bits >= 8) {
        pending_bits -= 8;
        putc(static_cast<int>((pending >> pending_bits) & 0xFF), out);
    }
    pending &= (1u << pending_bits) - 1;
}

} // namespace compressor
