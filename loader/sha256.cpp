// The message is taken in 64-byte blocks; each block goes through the 64
// rounds of the compression function into the eight working words. The end
// pads with 0x80, zeros and the length in bits (big-endian, 64 bits).
#include "loader/sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t round_constants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

constexpr uint32_t initial_hash[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                      0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

constexpr uint32_t rotate_right(uint32_t x, int n) {
    return (x >> n) | (x << (32 - n));
}

uint32_t big_endian_32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

} // namespace

sha256::sha256() {
    std::memcpy(h_, initial_hash, sizeof h_);
}

void sha256::compress(const uint8_t* block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = big_endian_32(block + 4 * i);
    for (int i = 16; i < 64; ++i) {
        uint32_t s0 = rotate_right(w[i - 15], 7) ^ rotate_right(w[i - 15], 18) ^ (w[i - 15] >> 3);
        uint32_t s1 = rotate_right(w[i - 2], 17) ^ rotate_right(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3], e = h_[4], f = h_[5], g = h_[6], h = h_[7];
    for (int i = 0; i < 64; ++i) {
        uint32_t s1 = rotate_right(e, 6) ^ rotate_right(e, 11) ^ rotate_right(e, 25);
        uint32_t choice = (e & f) ^ (~e & g);
        uint32_t t1 = h + s1 + choice + round_constants[i] + w[i];
        uint32_t s0 = rotate_right(a, 2) ^ rotate_right(a, 13) ^ rotate_right(a, 22);
        uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        uint32_t t2 = s0 + majority;
        h = g, g = f, f = e, e = d + t1, d = c, c = b, b = a, a = t1 + t2;
    }
    uint32_t add[8] = {a, b, c, d, e, f, g, h};
    for (int i = 0; i < 8; ++i)
        h_[i] += add[i];
}

void sha256::add(const uint8_t* bytes, size_t length) {
    length_ += length;
    while (length > 0) {
        size_t take = std::min(length, sizeof block_ - used_);
        std::memcpy(block_ + used_, bytes, take);
        used_ += take, bytes += take, length -= take;
        if (used_ == sizeof block_) compress(block_), used_ = 0;
    }
}

std::string sha256::hex() {
    uint64_t bits = length_ * 8;
    uint8_t pad[72] = {0x80};
    size_t pad_length = (used_ < 56 ? 56 : 120) - used_;
    for (int i = 0; i < 8; ++i)
        pad[pad_length + i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    add(pad, pad_length + 8);
    std::string digest;
    char two[3];
    for (uint32_t word : h_)
        for (int shift = 24; shift >= 0; shift -= 8) {
            std::snprintf(two, sizeof two, "%02x", (word >> shift) & 0xFF);
            digest += two;
        }
    return digest;
}

std::string sha256_of_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return "";
    sha256 hash;
    uint8_t buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        hash.add(buffer, got);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "" : hash.hex();
}
