// The compressor tests' streams and peer decoder on Windows: temporary files
// in place of memory streams, and, as Windows has no liblhasa, the project's
// own decoder, which the Linux build's tests check against liblhasa.
#include "modules/compressor_test_support.h"
#include "modules/decoder.h"

bytes compress_bytes(const bytes& data, bool skip_header) {
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    if (!in || !out) return {};
    std::fwrite(data.data(), 1, data.size(), in);
    std::rewind(in);
    CompressModuleData(in, skip_header, out);
    bytes result = read_stream(out);
    std::fclose(in);
    std::fclose(out);
    return result;
}

bytes lh5_decode(const uint8_t* stream, size_t size, size_t expanded) {
    bytes data = {static_cast<uint8_t>(expanded), static_cast<uint8_t>(expanded >> 8),
                  static_cast<uint8_t>(expanded >> 16), static_cast<uint8_t>(expanded >> 24)};
    data.insert(data.end(), stream, stream + size);
    data.push_back(0);
    bytes out;
    decode_module_data(data.data(), data.size(), out);
    return out;
}
