// Saving: the output image, the re-encoded block, the names that bring the
// prompt back, and saves that fail or are cancelled.
#include "editor/test_support.h"
#include "settings/codec.h"
#include "settings/state.h"

#include <sys/stat.h>

namespace {

// Gives each test a fresh sample image with a working copy made from it. source holds the sample's
// bytes, the reference that outputs and the working copy are compared with.
class output_image : public scratch_test {
  protected:
    void SetUp() override {
        scratch_test::SetUp();
        source = make_sample("source.img");
        make_working_copy("source.img");
    }
    // Types `name` at the output prompt and saves.
    int save_as(const char* name) {
        // The keys are queued before the call, because write_output_image reads them at its prompt
        // and returns only once the save is done or cancelled.
        kit::push_text(name);
        kit::push_keys({kit::key::enter});
        return write_output_image(editor::state.work_file);
    }
    bytes source;
};

TEST_F(output_image, equals_the_source_when_nothing_was_edited) {
    std::string before = kit::screen_text();
    EXPECT_EQ(save_as("out.img"), 0);
    EXPECT_EQ(read_all("out.img"), source);
    EXPECT_EQ(kit::screen_text(), before); // the prompt window is closed
    // The exact list also shows that the temporary file of the save is gone.
    EXPECT_EQ(files_here(), (std::vector<std::string>{"QN____QN.BAK", "out.img", "source.img"}));
}

// Once the terminal is given back, standard output names the file written.
TEST_F(output_image, names_the_file_written_on_standard_output_at_the_exit) {
    // The statement runs in a child process, so redirecting standard output does not touch the
    // test's own. If the save failed, the child would not exit with 0 and the test would fail.
    EXPECT_EXIT(
        {
            if (!std::freopen("stdout.txt", "w", stdout)) std::abort();
            if (save_as("out.img") == 0) normal_exit();
        },
        ::testing::ExitedWithCode(0), "");
    bytes written = read_all("stdout.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "biosedit: wrote out.img\n");
}

struct edit_case {
    const char* name;
    void (*edit)();
    int byte;     // offset in the block
    uint8_t bits; // the bits the edit flips there
};

// The masks follow from the edits: 0x1200 flips bits in the high byte only, which gives 0x12 at
// byte 19. The diskette edit sets 0 instead of flipping, so its mask also depends on the value in
// the sample.
const edit_case edit_cases[] = {
    {"summary_screen", [] { settings::state.settings_values.summary_screen ^= 1; }, 15, 0x08},
    {"diskette_a_none", [] { settings::state.settings_values.diskette_a = 0; }, 11, 0x40},
    {"mem_window_base_high_byte",
     [] { settings::state.settings_values.mem_window[0].base ^= 0x1200; }, 19, 0x12},
};

class edited_output : public output_image, public ::testing::WithParamInterface<edit_case> {};

TEST_P(edited_output, differs_in_the_changed_bits_and_byte_10_only) {
    const edit_case& c = GetParam();
    // Read before the edit, as the sum the saved block must still have.
    uint8_t base = settings::state.checksum_base;
    c.edit();
    ASSERT_EQ(save_as("out.img"), 0);
    bytes out = read_all("out.img");
    // An assert, because the loop indexes source with offsets of out.
    ASSERT_EQ(out.size(), source.size());
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == editor::state.block_offset + c.byte) {
            EXPECT_EQ(out[i] ^ source[i], c.bits);
        } else if (i != editor::state.block_offset + checksum_byte) {
            EXPECT_EQ(out[i], source[i]) << "offset " << i;
        }
    }
    // The sum wraps at 256. An edit that raises its byte by 8 therefore needs the checksum byte
    // lowered by 8, modulo 256, to keep the sum at base.
    uint8_t sum = 0;
    for (int i = 0; i < settings_block_size; ++i)
        sum += out[editor::state.block_offset + i];
    EXPECT_EQ(sum, base);
    // Each edit changes one byte of the block, so an unchanged checksum byte would mean that
    // nothing was compensated.
    EXPECT_NE(out[editor::state.block_offset + checksum_byte],
              source[editor::state.block_offset + checksum_byte]);
    EXPECT_EQ(read_all(working_copy_name), source); // a save never changes the working copy
    EXPECT_EQ(read_all("source.img"), source);
}

INSTANTIATE_TEST_SUITE_P(cases, edited_output, ::testing::ValuesIn(edit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(output_image, replaces_an_existing_file_and_keeps_its_permissions) {
    write_all("OUT.IMG", bytes(1000, 7));
    // The mode is set explicitly so that the test can tell permissions carried over to the new
    // file from those a new file gets by default.
    chmod("OUT.IMG", 0640);
    EXPECT_EQ(save_as("out.img"), 0); // the one file that matches ignoring case
    EXPECT_EQ(read_all("OUT.IMG"), source);
    // The save must go to the name on disk, not make a second file under the name as typed.
    EXPECT_FALSE(std::filesystem::exists("out.img"));
    struct stat st;
    ASSERT_EQ(stat("OUT.IMG", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

struct refused_case {
    const char* name;
    void (*arrange)();
};

// Each entry is refused on a different ground: no write permission, the working copy itself in
// either case, a wildcard, a directory, and a path into a directory that does not exist. arrange
// creates what the name needs before it is typed.
const refused_case refused_cases[] = {
    {"ro.img",
     [] {
         write_all("ro.img", {1, 2, 3});
         chmod("ro.img", 0444);
     }},
    {"QN____QN.BAK", [] {}},
    {"qn____qn.bak", [] {}},
    {"a*.img", [] {}},
    {"b?.img", [] {}},
    {"sub", [] { std::filesystem::create_directory("sub"); }},
    {"nodir\\x.img", [] {}},
};

class refused_output : public output_image, public ::testing::WithParamInterface<refused_case> {};

TEST_P(refused_output, brings_the_prompt_back_before_any_file_is_made) {
    const refused_case& c = GetParam();
    c.arrange();
    std::vector<std::string> files_before = files_here();
    bytes ro_before = read_all("ro.img");
    kit::push_text(c.name);
    kit::push_keys({kit::key::enter});
    // Only the refused name is queued, so the keys run out while the prompt waits for another one.
    until_keys_run_out([] { write_output_image(editor::state.work_file); });
    // The prompt window's frame is at row 9 and column 20, so its text starts at row 10, column
    // 21. The 29 characters are the 17 of the label with its blank and the 12 of the emptied
    // field.
    EXPECT_EQ(kit::row_text(10).substr(21, 29), "Output filename:             "); // asked anew
    EXPECT_EQ(files_here(), files_before);
    EXPECT_EQ(read_all(working_copy_name), source);
    EXPECT_EQ(read_all("ro.img"), ro_before);
}

TEST_P(refused_output, then_takes_a_name_that_can_be_written) {
    GetParam().arrange();
    // Keys are taken in the order they were pushed, so the refused name is used up before the one
    // save_as adds.
    kit::push_text(GetParam().name);
    kit::push_keys({kit::key::enter});
    EXPECT_EQ(save_as("good.img"), 0);
    EXPECT_EQ(read_all("good.img"), source);
}

INSTANTIATE_TEST_SUITE_P(cases, refused_output, ::testing::ValuesIn(refused_cases),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, and must
                             // be unique: "a*.img" becomes "a__img", and the two working copy
                             // names still differ in case.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Both ways out of the error window: a key (the fatal exit), or Alt+X
// answered Y (the normal exit, which also deletes the working copy).
TEST_F(output_image, failed_save_keeps_the_existing_file_and_leaves_no_temporary_file) {
    const kit::hot_key quit[] = {{kit::key::alt_x, confirm_quit}};
    bytes old_output(1000, 7);
    write_all("out.img", old_output);
    // The order matters: the run with Alt+X deletes the working copy, which the check after the
    // fatal exit expects to find.
    for (bool by_alt_x : {false, true}) {
        kit::start_headless(); // the keys of the last run were used in its child only
        kit::replace_hot_keys({quit, 1});
        kit::push_text("out.img");
        kit::push_keys({kit::key::enter});
        if (by_alt_x)
            kit::push_keys({kit::key::alt_x, 'y'});
        else
            kit::push_keys({kit::key::enter});
        EXPECT_EXIT(
            {
                limit_file_size(0x20000);
                write_output_image(editor::state.work_file);
            },
            ::testing::ExitedWithCode(by_alt_x ? 0 : 10), "");
        EXPECT_EQ(read_all("out.img"), old_output);
        std::vector<std::string> left = files_here();
        // Whether the working copy is left depends on the way out, so it is taken from the list
        // here and checked on its own below.
        std::erase(left, "QN____QN.BAK");
        EXPECT_EQ(left, (std::vector<std::string>{"out.img", "source.img"}));
        EXPECT_EQ(std::filesystem::exists(working_copy_name), !by_alt_x);
    }
}

TEST_F(output_image, cancelled_in_the_picker_returns_minus_1_and_makes_no_file) {
    std::string before = kit::screen_text();
    // An empty name counts as Esc at the prompt, so both keys lead to the picker.
    for (uint16_t first : {kit::key::esc, kit::key::enter}) { // Esc, or Enter on nothing
        kit::push_keys({first, kit::key::esc, 'k'}); // Esc in the picker, a key for ERROR 10
        EXPECT_EQ(save_image(), -1);
        EXPECT_EQ(kit::screen_text(), before);
        EXPECT_EQ(files_here(), (std::vector<std::string>{"QN____QN.BAK", "source.img"}));
    }
    // A later save behaves as a first one.
    EXPECT_EQ(save_as("out.img"), 0);
    EXPECT_EQ(read_all("out.img"), source);
}

TEST_F(output_image, cancelled_save_shows_error_10) {
    // The first Esc leaves the prompt and the second the picker. No key is left for the error
    // window, so it is still on the screen when the keys run out.
    kit::push_keys({kit::key::esc, kit::key::esc});
    until_keys_run_out([] { save_image(); });
    EXPECT_EQ(kit::row_text(6).substr(36, 8), "ERROR 10");
    EXPECT_EQ(kit::row_text(8).substr(21, 31), "        No output file selected");
}

} // namespace
