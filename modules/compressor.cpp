// Compressor driver: the module data around the stream, the window, and the
// LZ77 parse with one-step lazy evaluation.
//
// The window holds 2 x 8192 bytes plus 256 of look-ahead. The string at pos
// (8192 .. 16383) is matched against the 8192 before it. When pos reaches
// 16384 the upper part slides down by 8192 and up to 8192 new bytes follow.
//
// At each position the match finder gives the longest match of the string
// there. A match is taken only when the match at the next position is not
// longer; otherwise the byte goes out as a literal and the next position gets
// its chance. Ties go to the earlier match.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "modules/compressor.h"
#include "modules/compressor_internal.h"
#include "modules/state.h"

using namespace compressor;

namespace {

// The state this file shares with the compressor's others (compressor_internal.h).
modules::compressor_state& shared = modules::state.compressor;

constexpr long kModuleHeaderSize = 27; // the module header that skipHeader skips

FILE* input;
int16_t remainder; // bytes of data from pos onwards
bool allocated;

// Input read errors end the data.
int read_input(uint8_t* to, int n) {
    return static_cast<int>(fread(to, 1, n, input));
}

void AdvancePosition() {
    remainder--;
    if (++shared.pos == 2 * kWindowSize) {
        memmove(shared.text, shared.text + kWindowSize, kTextSize - kWindowSize);
        remainder =
            static_cast<int16_t>(remainder + read_input(shared.text + kFirstRead, kWindowSize));
        shared.pos = kWindowSize;
    }
    ReplaceOldestString();
}

// AdvancePosition n times. The steps up to the next slide go to the match
// finder in one call, saving a call per position.
void AdvancePositions(int n) {
    while (n > 0) {
        int before_slide = std::min(n, 2 * kWindowSize - 1 - shared.pos);
        remainder = static_cast<int16_t>(remainder - before_slide);
        ReplaceOldestStrings(before_slide);
        n -= before_slide;
        if (n > 0) {
            AdvancePosition();
            n--;
        }
    }
}

void clip_match() {
    if (shared.matchlen > remainder) shared.matchlen = remainder;
}

int compress_stream(FILE* in, FILE* out) {
    if (!allocated) {
        if (!AllocateMatchFinder() || !AllocateItemBuffer())
            return CompressorStop("Out of memory.");
        allocated = true;
    }
    input = in;
    ResetMatchFinder();
    ResetBlockWriter();
    ResetBitWriter(out);

    remainder = static_cast<int16_t>(read_input(shared.text + kWindowSize, kFirstRead));
    shared.matchlen = 0;
    shared.pos = kWindowSize;
    InsertPosition();
    clip_match();
    while (remainder > 0) {
        int lastlen = shared.matchlen;
        int lastpos = shared.matchpos;
        AdvancePosition();
        clip_match();
        if (shared.matchlen > lastlen || lastlen < kThreshold) {
            BufferItem(shared.text[shared.pos - 1], 0);
        } else {
            BufferItem(lastlen + 256 - kThreshold, (shared.pos - lastpos - 2) & (kWindowSize - 1));
            AdvancePositions(lastlen - 1);
            clip_match();
        }
    }
    FlushBlock();
    PutBits(7, 0); // pads a partly filled byte with zero bits
    FlushBitWriter();
    return 0;
}

} // namespace

int CompressorStop(const char* message) {
    modules::state.stop = {compressor_stop_status, std::string("\n") + message + "\n"};
    return compressor_stop_status;
}

bool PutDword(uint32_t value, FILE* stream) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; i++)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    if (fwrite(bytes, sizeof bytes, 1, stream) == 1) return true;
    CompressorStop("PutDword failed");
    return false;
}

int CompressModuleData(FILE* input_stream, bool skipHeader, FILE* output) {
    fseek(input_stream, 0, SEEK_END);
    long length = ftell(input_stream);
    if (skipHeader) length -= kModuleHeaderSize;
    if (!PutDword(static_cast<uint32_t>(length), output)) return compressor_stop_status;
    fseek(input_stream, skipHeader ? kModuleHeaderSize : 0, SEEK_SET);
    if (int status = compress_stream(input_stream, output)) return status;
    putc(0, output);
    return 0;
}
