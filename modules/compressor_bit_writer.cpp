// Bit writer: bits go out most significant first, packed from bit 7 of each
// byte down. Complete bytes leave the accumulator (PutBits) in batches and
// collect in a small buffer that goes to the stream when full and at the end
// of the run. The stream thus receives the same bytes in the same order as if
// each were written once complete.
#include "modules/compressor_internal.h"

namespace compressor {

namespace {

// The state this file shares with the compressor's others (compressor_internal.h).
modules::compressor_state& shared = modules::state.compressor;

FILE* out;
uint8_t bytes[4096];
size_t byte_count;

void write_bytes() {
    fwrite(bytes, 1, byte_count, out); // errors of the stream are not detected
    byte_count = 0;
}

} // namespace

void ResetBitWriter(FILE* stream) {
    out = stream;
    shared.pending_bits = 0;
    shared.pending_count = 0;
    byte_count = 0;
}

// Moves the complete bytes of the accumulator to the buffer: all of them go
// out in one 8-byte store, most significant first, and the buffer's count
// takes in the complete ones. The buffer always has 8 bytes of room here.
void EmitBytes() {
    if (shared.pending_count < 8) return;
    uint64_t top_aligned = shared.pending_bits << (64 - shared.pending_count);
    for (int i = 0; i < 8; i++)
        bytes[byte_count + i] = static_cast<uint8_t>(top_aligned >> (56 - 8 * i));
    byte_count += shared.pending_count / 8;
    shared.pending_count %= 8;
    if (byte_count > sizeof bytes - 8) write_bytes();
}

// Hands the completed bytes to the stream; the bits of a partly filled byte
// stay behind.
void FlushBitWriter() {
    EmitBytes();
    write_bytes();
}

} // namespace compressor
