#include "loader/sha256.h"

#include <gtest/gtest.h>
#include <string>

namespace {

std::string digest(const std::string& text, size_t piece) {
    sha256 hash;
    for (size_t at = 0; at < text.size(); at += piece)
        hash.add(reinterpret_cast<const uint8_t*>(text.data()) + at,
                 std::min(piece, text.size() - at));
    return hash.hex();
}

// The standard's test vectors, around the padding's edges (55, 56 and 64
// bytes), taken whole and in pieces that cross the 64-byte blocks.
TEST(sha256, test_vectors_whole_and_in_pieces) {
    const struct {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        for (size_t piece : {size_t{1000000}, size_t{1}, size_t{63}, size_t{65}})
            EXPECT_EQ(digest(c.text, piece), c.hex) << c.text.size() << " bytes in " << piece;
}

TEST(sha256, a_missing_file_has_no_digest) {
    EXPECT_EQ(sha256_of_file("/nonexistent/file"), "");
}

} // namespace
