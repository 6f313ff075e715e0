// Windows' reserved device names are devices in every folder and with any
// extension; names that only begin like them are files.
#include "kit/files/files.h"
#include "kit/files/test_support.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(host_files_win32, reserved_device_names_are_special) {
    kit_test::temp_cwd cwd{"kit_host_files_win32"};
    std::ofstream("COM10") << "x";
    for (const char* name : {"NUL", "nul", "Con", "PRN.TXT", "aux.rom", "COM1", "com9.bin", "LPT1",
                             "lpt9.", "sub\\NUL", "C:/x/CON.ROM", "CONIN$", "nul .txt"})
        EXPECT_EQ(kit::dos_status(name).type, kit::file_special) << name;
    for (const char* name : {"COM10", "LPT0", "NULL", "CONSOLE", "COM", "xNUL"})
        EXPECT_NE(kit::dos_status(name).type, kit::file_special) << name;
    FILE* device = kit::dos_fopen("NUL", "rb");
    ASSERT_NE(device, nullptr);
    kit::file_status status;
    ASSERT_TRUE(kit::stream_status(device, status));
    EXPECT_EQ(status.type, kit::file_special);
    kit::dos_fclose(device);
}

} // namespace
