// modules/: the module builder of biosedit. This header is its compressor, the
// part that turns a file's bytes into module data:
//
//   4 bytes   expanded size, least significant byte first
//   n bytes   the -lh5- bit stream (LZ77 over an 8192-byte window, matches of
//             3 to 256 bytes, blocks with their own static Huffman codes)
//   1 byte    0x00
//
// The encoder's every choice is fixed, so the output bytes follow from the
// input bytes alone. The compressor calls nothing but the C library and, to
// end the process, the kit: it ends it itself (status 1, message on stderr
// once a terminal in use is given back) when it runs out of memory or cannot
// write the size field. It keeps global state and is not reentrant.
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
// appending. The caller closes both streams.
void CompressModuleData(FILE* input, bool skipHeader, FILE* output);

// Writes `value` as four bytes, least significant first, in one record; ends
// the process through CompressorAbort when the record is not written.
void PutDword(uint32_t value, FILE* stream);

// Ends the process with status 1 through kit::end_process and writes a line
// feed, `message` and a line feed to stderr. Removes no file.
[[noreturn]] void CompressorAbort(const char* message);
