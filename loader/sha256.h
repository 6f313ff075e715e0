// SHA-256 (FIPS 180-4) of a file's bytes, for the run's report: the record of
// exactly which burner and image went to the boards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class sha256 {
  public:
    sha256();
    void add(const uint8_t* bytes, size_t length);
    std::string hex(); // the digest in lower-case hexadecimal; ends the hash

  private:
    void compress(const uint8_t* block);
    uint32_t h_[8];
    uint8_t block_[64];
    size_t used_ = 0;     // bytes in block_
    uint64_t length_ = 0; // bytes added in all
};

// The digest of a whole file; empty when it cannot be read.
std::string sha256_of_file(const char* path);
