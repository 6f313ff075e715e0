#include "loader/run_files.h"

#include "loader/testing/port_fixture.h"

namespace {

// An image of `size` bytes with the settings block's signature at `at` (none
// when at is npos).
std::string image_bytes(size_t size, size_t at) {
    std::string bytes = counting_bytes(size);
    if (at != std::string::npos) bytes.replace(at, 6, "BCPOEM");
    return bytes;
}

using file_roles = port_fixture;

TEST_F(file_roles, the_settings_block_is_looked_for_at_or_after_0x30000) {
    const size_t none = std::string::npos;
    const struct {
        size_t size, at;
        bool found;
    } cases[] = {
        {0x40000, 0x30000, true},         {0x40000, 0x3FFFA, true},
        {0x50000, 0x30000 + 65533, true}, // across two reads
        {0x40000, 0x2FFFF, false},        // before the search start
        {0x40000, none, false},           {2048, none, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(holds_settings_block(make_file("X.BIN", image_bytes(c.size, c.at)).c_str()),
                  c.found)
            << c.size << " bytes, at " << c.at;
}

// The files the wrong way round are refused before any port is opened; an
// image without a block goes with a warning; a right call says nothing.
TEST_F(file_roles, swapped_files_are_refused_an_image_without_a_block_is_warned_of) {
    std::string rom = make_file("NEW.ROM", image_bytes(0x40000, 0x30010));
    std::string bur = make_file("BURNER.BIN", counting_bytes(2048));
    std::string other = make_file("OTHER.ROM", image_bytes(0x40000, std::string::npos));

    EXPECT_TRUE(check_file_roles(bur.c_str(), rom.c_str()));
    EXPECT_EQ(console.text() + console.report(), "");

    EXPECT_FALSE(check_file_roles(rom.c_str(), bur.c_str()));
    EXPECT_EQ(console.text(),
              "Error: the burner " + rom + " holds a firmware settings block and the image " + bur +
                  " none: are the two files the wrong way round? process aborted\n");
    EXPECT_EQ(loader::state.failure, "the burner " + rom + " is a firmware image and the image " +
                                         bur +
                                         " is not: are the two files the wrong way round? "
                                         "(vortatrm bur_pgm_name bios_filename)");

    EXPECT_TRUE(check_file_roles(bur.c_str(), other.c_str()));
    EXPECT_EQ(console.report(),
              "warning: the image " + other + " holds no settings block; it is flashed as it is\n");
    EXPECT_TRUE(fake.writes.empty());
}

} // namespace
