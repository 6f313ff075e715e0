// The output name on Windows: the reserved device names, in any case, with an
// extension or a folder before them, are no files to save over.
#include "kit/files/test_support.h"
#include "settings/image.h"

#include <gtest/gtest.h>

namespace {

TEST(check_output_name_win32, reserved_device_names_are_not_regular) {
    kit_test::temp_cwd cwd{"output_name_win32"};
    for (const char* name : {"NUL", "nul.img", "CON", "prn", "AUX.ROM", "COM1", "com9.img", "LPT1",
                             "sub\\LPT9.BIN", "CONOUT$"}) {
        output_target target;
        EXPECT_EQ(check_output_name(name, nullptr, target), output_not_regular) << name;
    }
    for (const char* name : {"COM10", "LPT0", "CONSOLE.IMG", "NULL", "COM.IMG"}) {
        output_target target;
        EXPECT_EQ(check_output_name(name, nullptr, target), output_ok) << name;
    }
}

} // namespace
