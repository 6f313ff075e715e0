// The module file builder: header fields, names, printer messages and its
// exits at once; the data is decoded with liblhasa.
#include "modules/module_builder.h"
#include "modules/module_test_support.h"
#include "modules/state.h"

#include <cstring>

namespace {

bytes with_signature(bytes rest) {
    bytes input(4 + rest.size());
    std::memcpy(input.data(), module_signature, 4);
    std::copy(rest.begin(), rest.end(), input.begin() + 4);
    return input;
}

bytes text_input(size_t n) {
    std::string line = "a logo is a picture; a picture is a logo. ";
    bytes out;
    while (out.size() < n)
        out.insert(out.end(), line.begin(), line.end());
    out.resize(n);
    return out;
}

using module_build = scratch_directory;

// Each input gives its header and data; every module shares the fixed bytes
// and has its ROM footprint equal to its compressed size.
TEST_F(module_build, header_fields_of_each_kind_of_input) {
    bytes module_input = with_signature(noise(96, 5)); // 100 bytes, a module itself
    module_input[11] = 0xA1, module_input[12] = 0xB2, module_input[13] = 0xC3,
    module_input[14] = 0xD4;
    module_input[0] = 0x42;                                  // stays a signature
    bytes short_signed = with_signature({1, 2, 3, 4, 5, 6}); // 10 bytes: plain data
    const struct {
        const char* what;
        bytes input;
        uint32_t expanded;
        bytes data;    // what the module data decodes to
        bytes carried; // header bytes 11-14
        std::string message;
    } cases[] = {
        {"empty", {}, 0, {}, {0, 0, 0, 0}, "WARNING: Zero Length File Detected (INPUT.bin)\r\n"},
        {"plain", text_input(3000), 3000, text_input(3000), {0, 0, 0, 0}, ""},
        {"module",
         module_input,
         73,
         bytes(module_input.begin() + 27, module_input.end()),
         {0xA1, 0xB2, 0xC3, 0xD4},
         "ERROR: Compressed file is >= Expanded file!\r\n"},
        {"short with signature",
         short_signed,
         10,
         short_signed,
         {0, 0, 0, 0},
         "ERROR: Compressed file is >= Expanded file!\r\n"},
        {"random",
         noise(5000, 9),
         5000,
         noise(5000, 9),
         {0, 0, 0, 0},
         "ERROR: Compressed file is >= Expanded file!\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(dir / "printer.txt");
        write_bytes("input.bin", c.input);
        uint32_t size = 12345;
        ASSERT_EQ(BuildModule("input.bin", "OUT.MOD", size), 0);
        bytes module = file_bytes("OUT.MOD");
        ASSERT_GE(module.size(), 27u);
        bytes header(module.begin(), module.begin() + 27);
        EXPECT_EQ(bytes(header.begin(), header.begin() + 11),
                  (bytes{0, 0, 0, 0, 0x00, 0x31, 0x31, 0x00, 0x4C, 27, 5}));
        EXPECT_EQ(bytes(header.begin() + 11, header.begin() + 15), c.carried);
        EXPECT_EQ(get_le32(&header[15]), c.expanded);
        EXPECT_EQ(get_le32(&header[19]), module.size() - 27);
        EXPECT_EQ(bytes(header.begin() + 23, header.end()),
                  bytes(header.begin() + 19, header.begin() + 23));
        EXPECT_EQ(size, module.size() - 27);
        if (c.expanded == 0) {
            EXPECT_EQ(module.size(), 27u);
        } else {
            EXPECT_EQ(decode_module(bytes(module.begin() + 27, module.end())), c.data);
        }
        EXPECT_EQ(printed(), c.message);
    }
}

TEST_F(module_build, name_part_is_upper_cased_and_the_reference_replaced) {
    test_host::set_env("BIOSEDIT_TEST_IMG", "C:\\PICS");
    const struct {
        const char* given;
        const char* prepared;
    } cases[] = {
        {"logo.bmp", "LOGO.bmp"},
        {"$(BIOSEDIT_TEST_IMG)\\logo.bmp", "C:\\PICS\\LOGO.bmp"},
        {"$(BIOSEDIT_TEST_IMG)", "C:\\PICS"},
        {"pics.d/sub/my.logo.Bmp", "pics.d/sub/MY.LOGO.Bmp"},
        {"c:logo", "c:LOGO"},
    };
    for (const auto& c : cases) {
        bool out_of_memory = false;
        auto prepared = NormalizeName(c.given, out_of_memory);
        ASSERT_TRUE(prepared) << c.given;
        EXPECT_STREQ(prepared.get(), c.prepared);
    }
    test_host::unset_env("BIOSEDIT_TEST_IMG");
}

// A prepared name opens the user's file as DOS would: "logo.bmp" becomes
// "LOGO.bmp", which the kit's files match ignoring case.
TEST_F(module_build, lower_case_name_builds_from_the_users_file) {
    write_bytes("logo.bmp", text_input(500));
    uint32_t size = 0;
    ASSERT_EQ(BuildModule("logo.bmp", "SPLASH.MOD", size), 0);
    bytes module = file_bytes("SPLASH.MOD");
    EXPECT_EQ(decode_module(bytes(module.begin() + 27, module.end())), text_input(500));
}

// Refused names: error 11, the message on the printer (CR LF), no module
// file. Names that just fit are built.
TEST_F(module_build, names_refused_with_error_11) {
    write_bytes("EIGHTCHR.BMP", text_input(100));
    write_bytes("NINECHARS.bmp", text_input(100));
    std::string long_value(30000, 'd'); // Windows keeps values of up to 32767 characters
    test_host::set_env("BIOSEDIT_TEST_LONG", long_value);
    test_host::unset_env("BIOSEDIT_TEST_UNSET");
    std::string name_256(252, 'n');
    name_256 += ".bmp";
    const struct {
        std::string input, output;
        std::string message; // "" when the build goes ahead
    } cases[] = {
        {"eightchr.bmp", "SPLASH.MOD", ""},
        {"ninechars.bmp", "SPLASH.MOD",
         "ERROR:  Input filename longer than 8.3:  NINECHARS.bmp.\r\n"},
        {"logo.bmpx", "SPLASH.MOD", "ERROR:  Input filename longer than 8.3:  LOGO.bmpx.\r\n"},
        {"eightchr.bmp", "VIDEOFILE.MOD",
         "ERROR:  Output filename longer than 8.3:  VIDEOFILE.MOD.\r\n"},
        {"ninechars.bmp", "SPLASH.MODE",
         "ERROR:  Input filename longer than 8.3:  NINECHARS.bmp.\r\n"
         "ERROR:  Output filename longer than 8.3:  SPLASH.MODE.\r\n"},
        {"$(BIOSEDIT_TEST_UNSET)\\logo.bmp", "SPLASH.MOD",
         "ERROR: Environment Variable (BIOSEDIT_TEST_UNSET) not found.\r\n"},
        {"$(BIOSEDIT_TEST_LONG)\\logo.bmp", "SPLASH.MOD",
         "ERROR: Filename longer than 255 characters: " + long_value + "\\logo.bmp\r\n"},
        {name_256, "SPLASH.MOD",
         "ERROR: Filename longer than 255 characters: " + name_256 + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input + " " + c.output);
        std::filesystem::remove(dir / "printer.txt");
        std::filesystem::remove(dir / c.output);
        uint32_t size = 0;
        int error = BuildModule(c.input.c_str(), c.output.c_str(), size);
        EXPECT_EQ(error, c.message.empty() ? 0 : 11);
        EXPECT_EQ(printed(), c.message);
        EXPECT_EQ(std::filesystem::exists(dir / c.output), c.message.empty());
    }
    test_host::unset_env("BIOSEDIT_TEST_LONG");
}

// Building would empty the input before reading it: a user's module file
// given as the input of the same module file is refused and kept.
TEST_F(module_build, input_that_is_the_module_file_is_refused_and_kept) {
    write_bytes("splash.mod", text_input(100));
    uint32_t size = 0;
    EXPECT_EQ(BuildModule("splash.mod", "SPLASH.MOD", size), 11);
    EXPECT_EQ(printed(), "ERROR: Input file SPLASH.mod is the output file.\r\n");
    EXPECT_EQ(file_bytes("splash.mod"), text_input(100));
}

// The stops: module_stopped with status 255 and the line for standard
// error, the message on the printer, and no file removed (an earlier module
// file stays). A second build in the same process goes ahead as the first.
TEST_F(module_build, stops_with_255_and_builds_again_afterwards) {
    write_bytes("header.bin", with_signature(bytes(23, 7)));
    write_bytes("plain27.bin", text_input(27));
    write_bytes("logo.bmp", text_input(100));
    std::filesystem::create_directory(dir / "SUB");
    const struct {
        const char* input;
        const char* output;
        std::string message;
    } cases[] = {
        {"header.bin", "SPLASH.MOD", "ERROR: file HEADER.bin has a header, but no data!\n"},
        {"plain27.bin", "SPLASH.MOD", "ERROR: file PLAIN27.bin has a header, but no data!\n"},
        {"missing.bmp", "SPLASH.MOD", "ERROR: file MISSING.bmp does not exist!\n"},
        {"logo.bmp", "SUB", "ERROR: can't create SUB output file\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        write_bytes("SPLASH.MOD", {1, 2, 3});
        std::filesystem::remove(dir / "printer.txt");
        modules::reset_state();
        uint32_t size = 0;
        EXPECT_EQ(BuildModule(c.input, c.output, size), module_stopped);
        EXPECT_EQ(modules::state.stop.status, 255);
        EXPECT_EQ(modules::state.stop.line, "module builder: " + c.message);
        std::string on_printer = c.message;
        on_printer.insert(on_printer.size() - 1, "\r");
        EXPECT_EQ(printed(), on_printer);
        EXPECT_EQ(file_bytes("SPLASH.MOD"), (bytes{1, 2, 3}));
    }
    uint32_t size = 0;
    ASSERT_EQ(BuildModule("logo.bmp", "SPLASH.MOD", size), 0);
    bytes module = file_bytes("SPLASH.MOD");
    EXPECT_EQ(decode_module(bytes(module.begin() + 27, module.end())), text_input(100));
}

} // namespace
