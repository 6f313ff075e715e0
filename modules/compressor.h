// modules/: the module builder of biosedit. This header is its compressor, the
// part that turns a file's bytes into module data:
//
//   4 bytes   expanded size, least significant byte first
//   n bytes   the -lh5- bit stream (LZ77 over an 8192-byte window, matches of
//             3 to 256 bytes, blocks with their own static Huffman codes)
//   1 byte    0x00
//
// The encoder's every choice is fixed, so the output bytes follow from the
// input bytes alone. The compressor calls nothing but the C library. When it
// runs out of memory or cannot write the size field it stops with status 1
// (compressor_stop_status, module_file.h) and the stop's line in
// modules::state.stop, which its caller hands on for the program to end with.
// It keeps global state and is not reentrant.
//
// Naming: the compressor's and the module builder's routines and constants
// are in capitalised words (CompressModuleData, PutDword, kWindowSize), as the
// module builder names them. That is the project's one exception: everything
// else, their variables included, is lower case with underscores.
#pragma once

#include <cstdint>
#include <cstdio>

// Appends the module data for `input` to `output`. `input` is a binary stream
// open for reading; when `skipHeader` is set its first 27 bytes are a module
// header and not part of the data. `output` is a binary stream open for
// appending. The caller closes both streams. Returns 0, or 1 after a stop
// (CompressorStop), the output then cut short.
int CompressModuleData(FILE* input, bool skipHeader, FILE* output);

// Writes `value` as four bytes, least significant first, in one record;
// false after CompressorStop when the record is not written.
bool PutDword(uint32_t value, FILE* stream);

// Records the stop of status 1 in modules::state.stop, its line a line feed,
// `message` and a line feed, and returns 1.
int CompressorStop(const char* message);
