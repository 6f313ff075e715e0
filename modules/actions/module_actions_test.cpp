// The screens of Add New Logo / Add New Video in the headless kit: the prompt
// window, the PLEASE WAIT window while the work runs, and a picked path too
// long for the name buffer. The fatal-exit hook throws the error number.
#include "kit/screen/screen.h"
#include "modules/actions/module_actions.h"
#include "modules/module_test_support.h"

namespace {

FILE* image = nullptr;

class module_actions : public scratch_directory {
  protected:
    void SetUp() override {
        scratch_directory::SetUp();
        kit::start_headless();
        write_bytes("image.bin", bytes(0x40000, 0xFF)); // no video header at 0xB000
        image = kit::dos_fopen("image.bin", "rb+");
    }
    void TearDown() override {
        kit::dos_fclose(image);
        scratch_directory::TearDown();
    }
    // The working copy, and a fatal exit that throws the error number.
    static module_action_hooks hooks() {
        return {image, [](int error, const char*, const char*) { throw error; }};
    }
    // The error the action ended with, -1 when it returned.
    int run(void (*action)(const module_action_hooks&)) {
        try {
            action(hooks());
        } catch (int error) {
            return error;
        }
        return -1;
    }
};

std::string text_at(int row, int col, size_t length) {
    return kit::row_text(row).substr(col, length);
}

TEST_F(module_actions, prompt_window_with_shadow_and_cursor) {
    const struct {
        void (*action)(const module_action_hooks&);
        const char* prompt;
    } actions[] = {{add_new_logo, "Logo filename: "}, {add_new_video, "Video filename: "}};
    for (auto [action, prompt] : actions) {
        kit::start_headless();
        kit::clear_screen(0x1E); // not the shadow's attribute
        EXPECT_THROW(action(hooks()), kit::out_of_keys);
        EXPECT_EQ(text_at(10, 21, strlen(prompt)), prompt);
        EXPECT_EQ(kit::cell_at(9, 20).attr, 0x4F);  // border
        EXPECT_EQ(kit::cell_at(11, 64).attr, 0x4F); // its last corner
        EXPECT_EQ(kit::cell_at(10, 65).attr, 0x07); // shadow, right
        EXPECT_EQ(kit::cell_at(12, 22).attr, 0x07); // shadow, below
        EXPECT_FALSE(kit::cursor_hidden());
    }
}

// Esc at the prompt opens the file picker over rows 3-20, columns 9-66, with
// its pattern in the title and the shadow its after-open function gives it.
TEST_F(module_actions, esc_at_the_prompt_opens_the_picker_with_its_shadow) {
    const struct {
        void (*action)(const module_action_hooks&);
        const char* pattern;
    } actions[] = {{add_new_logo, "*.BMP"}, {add_new_video, "*.*"}};
    for (auto [action, pattern] : actions) {
        SCOPED_TRACE(pattern);
        kit::start_headless();
        kit::clear_screen(0x1E); // not the shadow's attribute
        kit::push_keys({kit::key::esc});
        EXPECT_THROW(action(hooks()), kit::out_of_keys);
        EXPECT_NE(kit::row_text(3).find(std::string(pattern) + " "), std::string::npos);
        EXPECT_EQ(kit::cell_at(3, 9).attr, 0x1F);
        EXPECT_EQ(kit::cell_at(20, 66).attr, 0x1F);
        EXPECT_EQ(kit::cell_at(10, 67).attr, 0x07);                        // shadow, right
        EXPECT_EQ(kit::cell_at(21, 11).attr, 0x07);                        // shadow, below
        EXPECT_EQ(kit::row_text(10).find("filename:"), std::string::npos); // prompt closed
    }
}

// Error 23 arises while the wait window is open: it shows "PLEASE WAIT"
// centred on its row 2, the cursor hidden; the module file is gone.
TEST_F(module_actions, please_wait_while_the_module_is_built_and_placed) {
    write_bytes("vid.bin", noise(1000, 3));
    kit::push_text("vid.bin");
    kit::push_keys({kit::key::enter});
    EXPECT_EQ(run(add_new_video), 23);
    EXPECT_EQ(text_at(8, 35, 11), "PLEASE WAIT");
    EXPECT_EQ(kit::cell_at(8, 35).attr, 0x4F);
    EXPECT_EQ(text_at(5, 25, 1), "\xD5"); // single vertical, double horizontal
    EXPECT_TRUE(kit::cursor_hidden());
    EXPECT_FALSE(std::filesystem::exists(dir / "VIDFILE.MOD"));
    EXPECT_EQ(file_bytes("image.bin"), bytes(0x40000, 0xFF));
}

// A path picked from a directory deep enough not to fit the 80-character
// name buffer is refused as a name error, its reason on the printer.
TEST_F(module_actions, picked_path_too_long_for_the_name_buffer) {
    std::filesystem::path deep = dir / std::string(80, 'd');
    std::filesystem::create_directory(deep);
    write_bytes((deep / "logo.bmp").string(), noise(100, 1));
    std::filesystem::current_path(deep);
    kit::push_keys({kit::key::esc, kit::key::down, kit::key::enter}); // "..", then logo.bmp
    EXPECT_EQ(run(add_new_logo), 11);
    std::string path = (deep / "logo.bmp").generic_string();
    EXPECT_EQ(printed(), "ERROR: Input filename longer than 79 characters: " + path + "\r\n");
}

} // namespace
