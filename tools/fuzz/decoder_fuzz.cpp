// libFuzzer target: any module data decodes without a fault of memory, and
// what the decoder calls exact liblhasa's -lh5- decoder expands to the same
// bytes.
#include <cstdlib>

#include "modules/compressor_test_support.h"
#include "modules/decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bytes module(data, data + size);
    // A size field of up to 1 MiB: codes of no bits expand a few bytes to megabytes.
    if (size >= 4) module[3] = 0, module[2] &= 0x0F;
    bytes expanded;
    if (!decode_module_data(module.data(), module.size(), expanded).exact()) return 0;
    if (!module.empty() && decode_module(module) != expanded) abort();
    return 0;
}
