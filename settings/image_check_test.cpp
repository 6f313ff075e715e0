// Which files can be read as images: regular files of less than 4 GiB.
#include "settings/image.h"

#include <gtest/gtest.h>

namespace {

struct status_case {
    kit::file_type type;
    uint64_t size;
    image_check expected;
};

TEST(check_image_status, takes_regular_files_whose_offsets_fit_in_32_bits) {
    // Written out instead of using image_size_limit, so that a change of that constant makes the
    // test fail.
    constexpr uint64_t four_gib = uint64_t(1) << 32;
    // The last three cases have size 0, which is within the limit, so the type alone must refuse
    // them. A missing file is refused here, while check_image_name lets it pass.
    const status_case cases[] = {
        {kit::file_regular, 0x40000, image_ok},
        {kit::file_regular, four_gib - 1, image_ok},
        {kit::file_regular, four_gib, image_too_large},
        {kit::file_regular, four_gib + 1, image_too_large},
        {kit::file_regular, uint64_t(1) << 40, image_too_large},
        {kit::file_directory, 0, image_not_regular},
        {kit::file_special, 0, image_not_regular},
        {kit::file_missing, 0, image_not_regular},
    };
    for (const status_case& c : cases) {
        kit::file_status status;
        status.type = c.type;
        status.size = c.size;
        status.mode = 0644;
        EXPECT_EQ(check_image_status(status), c.expected) << c.type << " " << c.size;
    }
}

} // namespace
