// The output name on POSIX: a FIFO is no file to save over.
#include "kit/files/test_support.h"
#include "settings/image.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(check_output_name_posix, a_fifo_is_not_regular) {
    kit_test::temp_cwd cwd{"output_name_posix"};
    ASSERT_EQ(mkfifo("fifo", 0644), 0);
    output_target target;
    EXPECT_EQ(check_output_name("fifo", nullptr, target), output_not_regular);
}

} // namespace
