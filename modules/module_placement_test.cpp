// The size limits of the two areas, at their exact bounds: inputs found to
// compress to the limit and to one byte more, placed into an image file.
#include "modules/module_file.h"
#include "modules/module_test_support.h"

#include <sys/stat.h>

namespace {

// Noise of some length whose module data has exactly `size` bytes: the size
// grows by about a byte per input byte, so a search over the length meets it
// for one of a few seeds.
bytes input_compressing_to(size_t size) {
    for (uint32_t seed = 1; seed < 20; ++seed) {
        size_t low = size / 2, high = size + 100; // data size(low) < size <= data size(high)
        while (high - low > 1) {
            size_t mid = (low + high) / 2;
            (compress_bytes(noise(mid, seed)).size() < size ? low : high) = mid;
        }
        if (compress_bytes(noise(high, seed)).size() == size) return noise(high, seed);
    }
    ADD_FAILURE() << "no input compresses to " << size << " bytes";
    return {};
}

// An image of 256 KB of 0xFF with a video header at 0xB000.
bytes sample_image() {
    bytes image(0x40000, 0xFF);
    uint8_t header[27] = {0x00, 0x00, 0xFC, 0xFF, 0x00, 0x31, 0x31, 0x00, 0x4C, 27, 5};
    std::copy(header, header + 27, image.begin() + 0xB000);
    return image;
}

using module_limits = scratch_directory;

TEST_F(module_limits, largest_module_placed_one_byte_more_refused) {
    const struct {
        const module_area& area;
        int (*place)(const char*, FILE*);
    } areas[] = {{logo_area, place_logo_module}, {video_area, place_video_module}};
    for (const auto& a : areas) {
        for (uint32_t size : {a.area.largest_data, a.area.largest_data + 1}) {
            SCOPED_TRACE(std::string(a.area.module_file) + " " + std::to_string(size));
            bytes input = input_compressing_to(size);
            write_bytes("input.bin", input);
            write_bytes("image.bin", sample_image());
            FILE* image = kit::dos_fopen("image.bin", "rb+");
            ASSERT_NE(image, nullptr);
            int error = a.place("input.bin", image);
            kit::dos_fclose(image);
            bytes placed = file_bytes("image.bin");
            if (size == a.area.largest_data) {
                EXPECT_EQ(error, 0);
                uint8_t header[27];
                std::copy(placed.begin() + a.area.offset, placed.begin() + a.area.offset + 27,
                          header);
                EXPECT_EQ(decode_module_header(header).compressed_size, size);
                bytes data(placed.begin() + a.area.offset + 27,
                           placed.begin() + a.area.offset + 27 + size);
                EXPECT_EQ(decode_module(data), input);
            } else {
                EXPECT_EQ(error, a.area.too_large_error);
                EXPECT_EQ(placed, sample_image());
            }
            EXPECT_FALSE(std::filesystem::exists(dir / a.area.module_file));
        }
    }
}

// An empty logo file is a header alone with zero sizes, placed at 0 over the
// first 27 bytes of the old logo; the rest of the image stays.
TEST_F(module_limits, empty_logo_places_a_header_alone) {
    write_bytes("empty.bmp", {});
    write_bytes("image.bin", sample_image());
    FILE* image = kit::dos_fopen("image.bin", "rb+");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(place_logo_module("empty.bmp", image), 0);
    kit::dos_fclose(image);
    bytes expected = sample_image();
    const uint8_t header[27] = {0, 0, 0, 0, 0x00, 0x31, 0x31, 0x00, 0x4C, 27, 5};
    std::copy(header, header + 27, expected.begin());
    EXPECT_EQ(file_bytes("image.bin"), expected);
    EXPECT_EQ(printed(), "WARNING: Zero Length File Detected (EMPTY.bmp)\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "SPLASH.MOD"));
}

// The errors a caller gets back, for names and images; the image is written
// only when the result is 0. A "$(VAR)" name is opened as expanded, so that it
// can be placed; with VAR unset the builder refuses it.
TEST_F(module_limits, errors_of_names_and_images) {
    std::filesystem::create_directory(dir / "pics");
    write_bytes("pics/logo.bmp", noise(300, 4));
    write_bytes("ro.bmp", noise(300, 4));
    std::filesystem::permissions(dir / "ro.bmp", std::filesystem::perms::owner_read);
    setenv("BIOSEDIT_TEST_PICS", (dir / "pics").c_str(), 1);
    unsetenv("BIOSEDIT_TEST_UNSET");
    ASSERT_EQ(mkfifo((dir / "pipe.bmp").c_str(), 0644), 0); // no writer will ever come
    bytes no_video(0x40000, 0xFF);
    const struct {
        const char* name;
        int (*place)(const char*, FILE*);
        bytes image;
        int error;
    } cases[] = {
        {"$(BIOSEDIT_TEST_PICS)\\logo.bmp", place_logo_module, sample_image(), 0},
        {"$(BIOSEDIT_TEST_UNSET)\\logo.bmp", place_logo_module, sample_image(), 11},
        {"nosuch.bmp", place_logo_module, sample_image(), 13},
        {"ro.bmp", place_logo_module, sample_image(), 13},
        {"", place_logo_module, sample_image(), 13},
        {"pipe.bmp", place_logo_module, sample_image(), 13},
        {"pipe.bmp", place_video_module, sample_image(), 19},
        {"nosuch.bmp", place_video_module, sample_image(), 19},
        {"ro.bmp", place_video_module, sample_image(), 19},
        {"pics/logo.bmp", place_video_module, no_video, 23},
        {"pics/logo.bmp", place_video_module, bytes(0xB000 + 26, 0), 21}, // header cut short
        {"pics/logo.bmp", place_video_module, sample_image(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " -> " + std::to_string(c.error));
        write_bytes("image.bin", c.image);
        FILE* image = kit::dos_fopen("image.bin", "rb+");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(c.place(c.name, image), c.error);
        kit::dos_fclose(image);
        EXPECT_EQ(file_bytes("image.bin") == c.image, c.error != 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "SPLASH.MOD"));
        EXPECT_FALSE(std::filesystem::exists(dir / "VIDFILE.MOD"));
    }
    unsetenv("BIOSEDIT_TEST_PICS");
}

} // namespace
