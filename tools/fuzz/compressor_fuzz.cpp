// libFuzzer target: any input compresses to module data that liblhasa's
// -lh5- decoder expands back to the input.
#include <cstdlib>

#include "modules/compressor_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytes input(data, data + size);
    bytes module = compress_bytes(input);
    if (module.size() < 5 || module_expanded_size(module) != size || module.back() != 0) abort();
    if (decode_module(module) != input) abort();
    return 0;
}
